"""The animals of a map, alive: each map script lists its wildlife as a picture at a place
(name, sprite, position) under "NPCs In Scene"; make_live turns each into the object the game
runs, with its body, collider, animator, height sorter, behaviour and scare zone.

The kind comes from the name ("Beaver 2", "Bird Flock 1", "Butterfly"), so a map script only
places pictures. Objects that already carry a behaviour are left as they are."""

WILDLIFE = 'art/wildlife'
AIS = ('BirdFlockAI', 'ButterflyAI', 'NPCAI', 'LandNPCAI')
CONTROLLERS = {'Beaver': f'{WILDLIFE}/beaver.controller.json',
               'Mallard Duck': f'{WILDLIFE}/mallard_duck.controller.json',
               'Squirrel': f'{WILDLIFE}/squirrel.controller.json',
               'Rabbit': f'{WILDLIFE}/rabbit.controller.json',
               'Elk': f'{WILDLIFE}/elk.controller.json'}
# The beavers of Beaver Pond swim between their lodge and their dam.
BEAVER_HOME = {'beaverHouseLocation': [3.563, 2.591], 'beaverDamLocation': [5.2, 3.05]}


def scare_zone(radius, comment='the angler walking this close scares it'):
    # Layer 18 meets only the angler's zone, like the fish's own scare zones.
    return {'name': 'Fish Spooked Radius', 'layer': 18, 'components': [
        {'type': 'CircleCollider2D', 'comment': comment, 'isTrigger': True, 'radius': radius}]}


def flock(name, picture, x, y):
    # "BirdFlock" in the name is what the angler's scare looks for.
    ground = 'ground' in picture['sprite']
    number = name.split()[-1] if name.split()[-1].isdigit() else ''
    return {'name': ('BirdFlock ' + number).strip(), 'layer': 21, 'position': [x, y], 'components': [
        {'type': 'Rigidbody2D', 'bodyType': 'dynamic', 'gravityScale': 0, 'fixedRotation': True},
        {'type': 'CircleCollider2D', 'comment': "bounces off the land's colliders and the map's edge",
         'radius': 0.05},
        {'type': 'SpriteRenderer', 'sprite': picture['sprite'], 'sortingLayer': 10},
        {'type': 'Animator', 'controller': f'{WILDLIFE}/bird_flock.controller.json'},
        {'type': 'PositionRendererSorter'},
        {'type': 'BirdFlockAI', 'movingType': 5 if ground else 0}],
        'children': [scare_zone(0.3, 'the angler walking this close puts the flock up')]}


def butterfly(name, picture, x, y):
    colour = picture['sprite'].split('#')[1].split('_')[0]
    return {'name': name, 'position': [x, y], 'components': [
        {'type': 'Rigidbody2D', 'bodyType': 'kinematic', 'gravityScale': 0, 'fixedRotation': True},
        {'type': 'SpriteRenderer', 'sprite': picture['sprite'], 'sortingLayer': 10},
        {'type': 'Animator', 'controller': f'{WILDLIFE}/butterfly_{colour}.controller.json'},
        {'type': 'PositionRendererSorter', 'comment': 'it flies a little above the ground',
         'y_offset': -0.1},
        {'type': 'ButterflyAI'}]}


def swimmer(name, kind, picture, x, y):
    ai = {'type': 'NPCAI'}
    if kind == 'Beaver':
        ai.update(BEAVER_HOME)
    return {'name': name, 'layer': 22, 'position': [x, y], 'components': [
        {'type': 'Rigidbody2D', 'bodyType': 'dynamic', 'gravityScale': 0, 'linearDrag': 2,
         'fixedRotation': True},
        {'type': 'CircleCollider2D', 'comment': 'kept in the water by its edge', 'radius': 0.06},
        picture,
        {'type': 'Animator', 'controller': CONTROLLERS[kind]},
        {'type': 'PositionRendererSorter'},
        ai], 'children': [scare_zone(0.25)]}


def walker(name, kind, picture, x, y):
    big = kind == 'Elk'
    return {'name': name, 'layer': 21, 'position': [x, y], 'components': [
        {'type': 'Rigidbody2D', 'bodyType': 'dynamic', 'gravityScale': 0, 'fixedRotation': True},
        {'type': 'BoxCollider2D', 'comment': 'its feet, kept on land', 'size': [0.2 if big else 0.1, 0.04]},
        picture,
        {'type': 'Animator', 'controller': CONTROLLERS[kind]},
        {'type': 'PositionRendererSorter'},
        {'type': 'LandNPCAI', 'npcType': kind}], 'children': [scare_zone(0.45 if big else 0.3)]}


def live(o):
    comps = o.get('components', [])
    if any(c['type'] in AIS for c in comps):
        return o
    picture = next((c for c in comps if c['type'] == 'SpriteRenderer'), None)
    if picture is None:
        return o
    name = o['name']
    x, y = o['position'][:2]
    if name.replace(' ', '').startswith('BirdFlock'):
        return flock(name, picture, x, y)
    if name.startswith('Butterfly'):
        return butterfly(name, picture, x, y)
    kind = next((k for k in CONTROLLERS if name.startswith(k)), None)
    if kind in ('Beaver', 'Mallard Duck'):
        return swimmer(name, kind, picture, x, y)
    if kind:
        return walker(name, kind, picture, x, y)
    return o


def make_live(doc):
    """Brings every "NPCs In Scene" container's pictures to life, in place."""
    def walk(o):
        if 'NPCs In Scene' in o.get('name', ''):
            o['children'] = [live(c) for c in o.get('children', [])]
        for c in o.get('children', []):
            walk(c)
    for o in doc.get('objects', []):
        walk(o)
    return doc
