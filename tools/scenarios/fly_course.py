#!/usr/bin/env python3
"""Flies the flying-car course of level 20 and writes the keys it pressed into a scenario.

The scenario tests/scenarios/car_course_level20.txt plays level 20 with input only. Its first
part (the tutorial) is written by hand; its course part is too long and too exact to write by
hand, so this tool flies it: it runs the headless game with the script so far, reads where the
car is from the state dump, decides the next quarter second of keys (I K J L steer, Space and
Shift move the lift), and repeats until the last ring is passed. Headless runs are exact, so
the keys it found fly the same course every time.

    python3 tools/scenarios/fly_course.py build/release/apps/mechcity/mechcity \\
        tests/scenarios/car_course_level20.txt

Run it again after a change to the car's flight, the city or the course; it rewrites the part
of the scenario after the line starting with MARKER. It takes a few minutes.
"""
import json
import math
import os
import subprocess
import sys
import tempfile

MARKER = '# --- the course'
CHUNK = 0.25        # seconds of keys decided at a time
CRUISE = 56.0       # metres: above every tower of the city between two rings
NEAR = 45.0         # metres from a ring where the car comes down to its height
LIFT_RATE = 0.9     # slider travel a second with a lift key held (the HUD's)
TOP_SPEED = 26.0    # metres a second the autopilot flies at


def run(binary, script, work):
    path = os.path.join(work, 'script.txt')
    dump = os.path.join(work, 'dump.json')
    data = os.path.join(work, 'data')
    with open(path, 'w') as f:
        f.write(script)
    subprocess.run(['rm', '-rf', data])
    out = subprocess.run([binary, '--headless', '--seed', '7', '--data-dir', data, '--level', '20',
                          '--script', path, '--dump-state', dump], capture_output=True, text=True)
    with open(dump) as f:
        state = json.load(f)
    return state, out


def course_state(state):
    car, points, done = None, {}, False
    for o in state['objects']:
        path = o['path']
        if path.endswith('/FlyingCar'):
            car = o
        elif '/CheckPoints/Point' in path and path.count('/') == 4:
            points[int(path.rsplit('Point', 1)[1])] = o
        elif path.endswith('/LevelCompleteDialogue'):
            done = o['active']
    rings = [points[i]['position'] for i in sorted(points)]
    shown = [i for i in sorted(points) if points[i]['activeSelf']]
    return car, rings, (shown[0] if shown else len(rings)), done


def delta(a, b):
    d = (b - a) % 360.0
    return d - 360.0 if d > 180.0 else d


def keys_for(car, velocity, ring, lift):
    px, py, pz = car['position']
    dx, dz = ring[0] - px, ring[2] - pz
    dh = math.hypot(dx, dz)
    heading = car['rotation'][1]
    e = delta(heading, math.degrees(math.atan2(dx, dz)))
    hold = {}
    if abs(e) > 1.0:
        hold['L' if e > 0 else 'J'] = min(abs(e) / 12.5, CHUNK)
    alt = ring[1] if dh < NEAR else max(CRUISE, ring[1])
    err = alt - (py + velocity[1] * 1.2)
    if err > 0.8 and lift < 0.75:
        hold['Space'] = min((0.85 - lift) / LIFT_RATE, CHUNK)
    elif err < -0.8 and lift > 0.3:
        hold['LeftShift'] = min((lift - 0.2) / LIFT_RATE, CHUNK)
    speed = math.hypot(velocity[0], velocity[2])
    wanted = min(TOP_SPEED, 4.0 + dh * 0.45) if dh < NEAR else TOP_SPEED
    if abs(e) < 15 and (py > alt - 6 or dh < NEAR) and speed < wanted:
        hold['I'] = CHUNK
    return hold


def chunk_lines(hold):
    lines = [f'key {k} down' for k in hold]
    t = 0.0
    for k, d in sorted(hold.items(), key=lambda kv: kv[1]):
        if d > t:
            lines.append(f'wait {d - t:.3f}')
            t = d
        lines.append(f'key {k} up')
    if CHUNK > t:
        lines.append(f'wait {CHUNK - t:.3f}')
    return lines


def merged(lines):
    """One timeline of key holds; holds of a key that touch become one."""
    t, down, spans = 0.0, {}, []
    for line in lines:
        p = line.split()
        if p[0] == 'wait':
            t += float(p[1])
        elif p[2] == 'down':
            down[p[1]] = t
        else:
            spans.append((p[1], down.pop(p[1]), t))
    spans.sort()
    joined = []
    for k, a, b in spans:
        if joined and joined[-1][0] == k and a - joined[-1][2] < 1e-6:
            joined[-1] = (k, joined[-1][1], b)
        else:
            joined.append((k, a, b))
    events = sorted([(round(a, 3), 1, k, 'down') for k, a, _ in joined] +
                    [(round(b, 3), 0, k, 'up') for k, _, b in joined])
    out, now = [], 0.0
    for when, _, k, s in events:
        if when - now > 1e-6:
            out.append(f'wait {when - now:.3f}')
            now = when
        out.append(f'key {k} {s}')
    if t - now > 1e-6:
        out.append(f'wait {t - now:.3f}')
    return out


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    binary, scenario = sys.argv[1], sys.argv[2]
    with open(scenario) as f:
        text = f.read()
    cut = text.find(MARKER)
    if cut < 0:
        sys.exit(f'{scenario}: no line starting with "{MARKER}"')
    head = text[:cut]
    marker = text[cut:].split('\n', 1)[0] + '\n'
    lines, lift, last = [], 0.0, None
    with tempfile.TemporaryDirectory() as work:
        for step in range(4000):
            state, out = run(binary, head + '\n'.join(lines) + '\n', work)
            car, rings, passed, done = course_state(state)
            if passed >= len(rings):
                break
            velocity = [0.0, 0.0, 0.0] if last is None else [
                (a - b) / CHUNK for a, b in zip(car['position'], last)]
            last = car['position']
            hold = keys_for(car, velocity, rings[passed], lift)
            lift = min(1.0, lift + hold.get('Space', 0.0) * LIFT_RATE)
            lift = max(0.0, lift - hold.get('LeftShift', 0.0) * LIFT_RATE)
            lines += chunk_lines(hold)
            if step % 40 == 0:
                print(f'{state["time"]:7.2f} s  ring {passed}  car {car["position"]}',
                      file=sys.stderr)
        else:
            sys.exit('the course was not finished in time')
    course = merged(lines)
    tail = ['# The last ring completes the level.', 'wait 1.2', 'expect active LevelCompleteDialogue']
    with open(scenario, 'w') as f:
        f.write(head + marker + '\n'.join(course + tail) + '\n')
    print(f'{len(course)} lines of course written to {scenario}', file=sys.stderr)


if __name__ == '__main__':
    main()
