#!/usr/bin/env bash
# Remakes every model under content/models with Blender (headless), a few at a time.
# ART_PREVIEW_DIR=DIR also renders a preview PNG of each there.
set -euo pipefail
cd "$(dirname "$0")/../.."
if ! command -v blender >/dev/null; then
  echo "art: needs Blender (Debian: apt-get install blender python3-numpy)" >&2
  exit 1
fi
out=content/models
jobs=${ART_JOBS:-4}
models=(
  "robot.py robot0 0" "robot.py robot1 1" "robot.py robot2 2" "robot.py robot3 3"
  "enemy_robot.py enemy_robot"
  "vehicle.py flyingcar flyingcar" "vehicle.py sedan sedan" "vehicle.py taxi taxi"
  "vehicle.py police police" "vehicle.py ambulance ambulance"
  "vehicle.py fireengine fireengine"
  "vehicle.py hatchback hatchback" "vehicle.py van van"
  "vehicle.py wreck_sedan sedan wreck" "vehicle.py wreck_hatchback hatchback wreck"
  "vehicle.py wreck_van van wreck" "vehicle.py wreck_ambulance ambulance wreck"
  "vehicle.py wreck_fireengine fireengine wreck"
  "person.py person_casual casual" "person.py person_police police"
  "person.py person_medic medic" "person.py person_firefighter firefighter"
  "weapon.py minigun minigun" "weapon.py launcher launcher"
  "props.py prop_lamppost lamppost" "props.py prop_hydrant hydrant" "props.py prop_cone cone"
  "props.py prop_bench bench" "props.py prop_barrier barrier" "props.py prop_bin bin"
  "building.py building_storey storey" "building.py building_shopfront shopfront"
  "building.py building_corner corner" "building.py building_roof roof"
)
log=$(mktemp -d)
trap 'rm -rf "$log"' EXIT
for m in "${models[@]}"; do
  read -r script name arg variant <<<"$m"
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n; done
  (blender -b --factory-startup -P "tools/art/$script" -- "$out/$name.glb" ${arg:-} ${variant:-} \
     >"$log/$name.log" 2>&1 || { echo "art: $name failed:"; tail -20 "$log/$name.log"; exit 1; }
   grep -q Traceback "$log/$name.log" && { echo "art: $name failed:"; grep -A12 Traceback "$log/$name.log"; exit 1; }
   echo "art: $out/$name.glb") &
done
fail=0
while [ "$(jobs -rp | wc -l)" -gt 0 ]; do wait -n || fail=1; done
wait || fail=1
exit $fail
