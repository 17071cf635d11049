#!/usr/bin/env python3
"""Plays a fighting level with input only and writes the input into a scenario.

The scenario tests/scenarios/level3_won_with_guns.txt wins level 3 by play (and the tool plays
any level whose enemies must be sought out). Its first part (the start, the objective, the fire
button held down) is written by hand; the fight is too long to write by hand, so this tool plays
it as a player looking at the minimap would: it runs the headless game with the script so far, reads from the state dump where
the robot, the camera and the living enemies are, and decides the next half second of input:
with an enemy close, auto-aim (and a rocket whenever the button is back); otherwise swing the
view towards the nearest enemy with the touch pad and walk that way. It repeats until the
level-complete dialog opens, noting on the way each wave's healing (the "+N HP" beside the
health bar). Headless runs are exact, so the input it found plays the same fight every time.

    python3 tools/scenarios/hunt_level.py build/release/apps/mechcity/mechcity 3 \\
        tests/scenarios/level3_won_with_guns.txt

Run it again after a change to the weapons, the enemies or the level; it rewrites the part of
the scenario after the line starting with MARKER. It takes a minute or two.
"""
import json
import math
import os
import subprocess
import sys
import tempfile

MARKER = '# --- the fight'
CHUNK = 0.5          # seconds of input decided at a time
CLOSE = 36.0         # metres: an enemy this near is auto-aimed at, not walked to
ORBIT_RATE = 4.0     # degrees the view swings a frame with the touch pad pushed all the way
ROCKET_EVERY = 10.5  # seconds between rockets (the button is out for 10)
MOST_CHUNKS = 400


def run(game, level, script_lines, workdir):
    script = os.path.join(workdir, 'script.txt')
    dump = os.path.join(workdir, 'dump.json')
    with open(script, 'w') as f:
        f.write('\n'.join(script_lines + ['quit']) + '\n')
    subprocess.run([game, '--headless', '--seed', '7', '--data-dir', os.path.join(workdir, 'data'),
                    '--level', str(level), '--script', script, '--dump-state', dump],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    with open(dump) as f:
        return json.load(f)


def look(state):
    robot, camera_yaw, enemies, active = None, 0.0, [], set()
    for o in state['objects']:
        path = o['path']
        if o['active']:
            active.add(path.split('/')[-1])
        if path.count('/') == 0 and path.startswith('Robot') and o['active'] and \
                not path.startswith('RobotDeath'):
            robot = o
        if path == 'MainCamera':
            camera_yaw = o['rotation'][1]
        if o['tag'] == 'Enemy' and o['active'] and path.startswith('LevelHandler/'):
            enemies.append(o['position'])
    return robot, camera_yaw, enemies, active


def delta_angle(a, b):
    return (b - a + 180.0) % 360.0 - 180.0


def main():
    game, level, path = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    with open(path) as f:
        head = []
        for line in f.read().splitlines():
            head.append(line)
            if line.startswith(MARKER):
                break
    fight = []
    since_rocket = ROCKET_EVERY
    with tempfile.TemporaryDirectory() as workdir:
        for _ in range(MOST_CHUNKS):
            state = run(game, level, head + fight, workdir)
            robot, camera_yaw, enemies, active = look(state)
            if 'LevelCompleteDialogue' in active:
                break
            if 'HealthGain' in active and not any(l.startswith('expect active HealthGain')
                                                  for l in fight[-12:]):
                fight.append('expect active HealthGain')
            if robot is None or not enemies:
                fight += ['wait %.1f' % CHUNK]
                continue
            rx, rz = robot['position'][0], robot['position'][2]
            near = min(enemies, key=lambda e: (e[0] - rx) ** 2 + (e[2] - rz) ** 2)
            distance = math.hypot(near[0] - rx, near[2] - rz)
            since_rocket += CHUNK
            if distance < CLOSE:
                fight.append('tap op:AutoAimPressed')
                if since_rocket >= ROCKET_EVERY:
                    fight.append('tap op:rocketFireButtonPressed')
                    since_rocket = 0.0
                fight.append('wait %.1f' % CHUNK)
                continue
            bearing = math.degrees(math.atan2(near[0] - rx, near[2] - rz))
            turn = delta_angle(camera_yaw, bearing)
            frames = int(round(abs(turn) / ORBIT_RATE))
            if frames > 0:
                fight += ['axis Horizontal_Touch %d' % (1 if turn > 0 else -1),
                          'frames %d' % frames, 'axis Horizontal_Touch 0']
            fight += ['axis Vertical 1', 'wait %.1f' % CHUNK, 'axis Vertical 0']
        else:
            sys.exit('the level was not won within %d steps' % MOST_CHUNKS)
    with open(path, 'w') as f:
        f.write('\n'.join(head + fight) + '\n')
        f.write('# The last enemy is down: the level-complete dialog, with its 50 coins.\n')
        f.write('wait 3\nexpect active LevelCompleteDialogue\nexpect run levelComplete true\n'
                'expect pref coins 50\n')


if __name__ == '__main__':
    main()
