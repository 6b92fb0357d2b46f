"""Animator controllers for the generated sheets, written one state or transition a line
like the hand-written ones, so a change shows up in a diff as a line."""
import json

FACINGS = ('up', 'down', 'left', 'right')
FACING_NAMES = ('Up', 'Down', 'Left', 'Right')  # facingDirection 0 to 3


def write_controller(path, params, default, states, transitions):
    """One state or transition a line, like the hand-written controllers."""
    def line(d):
        return '  ' + json.dumps(d, ensure_ascii=False)
    text = ('{\n "parameters": [\n' + ',\n'.join(line(p) for p in params) + '\n ],\n'
            f' "defaultState": {json.dumps(default)},\n'
            ' "states": [\n' + ',\n'.join(line(st) for st in states) + '\n ],\n'
            ' "transitions": [\n' + ',\n'.join(line(t) for t in transitions) + '\n ]\n}\n')
    with open(path, 'w') as f:
        f.write(text)


def state(name, sheet, frames, timing, loop=True):
    st = {'name': name, 'sheet': sheet, 'frames': frames}
    st['durations' if isinstance(timing, list) else 'frameDuration'] = timing
    st['loop'] = loop
    return st


def when(to, **values):
    return {'from': 'any', 'to': to,
            'conditions': [{'param': k, 'op': '==', 'value': v} for k, v in values.items()]}


def land_controller(path, sheet, clips, default):
    """clips: movingType -> (state label, facing -> frames, timing, loop); one state for each
    pause kind and facing, reached on both parameters at once."""
    states, transitions = [], []
    for moving, (label, frames, timing, loop) in clips.items():
        for v, (n, f) in enumerate(zip(FACING_NAMES, FACINGS)):
            states.append(state(f'{label} {n}', sheet, frames(f), timing, loop))
            transitions.append(when(f'{label} {n}', movingType=moving, facingDirection=v))
    write_controller(path, [{'name': 'movingType', 'type': 'int', 'default': 0},
                            {'name': 'facingDirection', 'type': 'int', 'default': 0}],
                     default, states, transitions)
