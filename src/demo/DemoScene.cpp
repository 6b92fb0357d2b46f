/*
 * Assembles the pond scene in code: camera, tiles and props, wall colliders, the angler and fly,
 * two line renderers, the interface, and last the DemoController that ties them together. The
 * order matters at the end, because the controller's counter and joystick references are found by
 * object name and so need the interface to exist already. Positions and wall sizes are in world
 * units worked out from the tile constants. A missing asset or a failed interface makes
 * BuildDemoScene return false.
 */
#include "demo/DemoScene.h"

#include "demo/DemoController.h"
#include "demo/DemoSounds.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UIElementDef.h"
#include "engine/ui/UIText.h"
#include "engine/ui/VirtualJoystick.h"

namespace demo {

namespace {

// The world is 28 * 0.16 = 4.48 wide and 16 * 0.16 = 2.56 high. DemoController keeps its own copy
// of the width and a shore height, so change them together.
constexpr int kTilesX = 28, kTilesY = 16, kShoreRow = 6;
constexpr float kTile = 0.16f;
constexpr int kGroundLayer = 0, kPropLayer = 1;

// Objects on the prop layer are drawn front to back by height.
int DepthOrder(float y) {
  // A lower y gives a larger order: 1.35 becomes -135 and 0.45 becomes -45.
  // DemoController::FixedUpdate repeats this formula for the moving angler, and the two must agree
  // for the angler to sort correctly against the props.
  return static_cast<int>(-y * 100);
}

qe::ObjectRef Sprite(qe::Engine& e, const std::string& name, const std::string& sprite, qe::Vec2 at,
                     int layer, int order, qe::ObjectRef parent) {
  qe::ObjectRef o = e.scene().CreateObject(name, parent);
  o->transform().setPosition(at);
  auto& sr = o->AddComponent<qe::SpriteRenderer>();
  sr.sprite = e.renderer().sprites().Get(sprite);
  sr.sortingLayer = layer;
  sr.sortingOrder = order;
  return o;
}

void BuildGround(qe::Engine& e) {
  // Loaded once, before the loop, and shared by the animators of all 28 * 6 = 168 water tiles.
  auto water =
      qe::AnimatorController::LoadFile(e.AssetPath("demo/water.json"), e.renderer().sprites());
  qe::ObjectRef ground = e.scene().CreateObject("Ground");
  for (int y = 0; y < kTilesY; ++y)
    for (int x = 0; x < kTilesX; ++x) {
      // The half-tile shift places tile centres, from 0.08 to 4.4 across, so the grid starts at x
      // = 0 and ends at 4.48.
      qe::Vec2 at{(x + 0.5f) * kTile, (y + 0.5f) * kTile};
      // Rows 0 to 5 are water, row 6 is the shore and rows 7 to 15 are grass.
      std::string tile = y < kShoreRow ? "water_0" : y == kShoreRow ? "shore" : "grass";
      auto o = Sprite(e, "Tile", "demo/tiles.pxl#" + tile, at, kGroundLayer, 0, ground);
      if (y < kShoreRow) {
        auto& a = o->AddComponent<qe::Animator>(water);
        a.speed = e.random().Range(0.85f, 1.15f);  // so the pond does not ripple in lockstep
      }
    }
  struct Prop {
    const char* sprite;
    qe::Vec2 at;
  };
  const Prop props[] = {{"reeds", {0.35f, 1.02f}}, {"reeds", {0.52f, 1.0f}},
                        {"reeds", {3.62f, 1.03f}}, {"reeds", {4.05f, 1.0f}},
                        {"rock", {1.45f, 1.02f}},  {"rock", {3.05f, 1.9f}},
                        {"reeds", {2.9f, 1.01f}},  {"rock", {0.9f, 2.2f}}};
  qe::ObjectRef propRoot = e.scene().CreateObject("Props");
  for (const Prop& p : props)
    Sprite(e, p.sprite, std::string("demo/tiles.pxl#") + p.sprite, p.at, kPropLayer,
           DepthOrder(p.at.y), propRoot);
}

void BuildWalls(qe::Engine& e) {
  // The pond below the shore and the edges of the little world keep the angler on the grass.
  struct Wall {
    qe::Vec2 centre, size;
  };
  // shoreTop is 6 * 0.16 + 0.07 = 1.03, slightly above the bottom edge of the shore row.
  const float w = kTilesX * kTile, h = kTilesY * kTile, shoreTop = kShoreRow * kTile + 0.07f;
  // Each wall is a centre and a full size. The first fills y 0 to 1.03, the side walls stand just
  // outside the world with their inner faces on x = 0 and x = 4.48, and the last spans y 2.31 to
  // 2.41, below the top edge at 2.56.
  const Wall walls[] = {{{w / 2, shoreTop / 2}, {w, shoreTop}},
                        {{-0.05f, h / 2}, {0.1f, h}},
                        {{w + 0.05f, h / 2}, {0.1f, h}},
                        {{w / 2, h - 0.2f}, {w, 0.1f}}};
  qe::ObjectRef root = e.scene().CreateObject("Walls");
  for (const Wall& wall : walls) {
    auto o = e.scene().CreateObject("Wall", root);
    o->transform().setPosition(wall.centre);
    qe::BoxColliderDef def;
    def.size = wall.size;
    o->AddComponent<qe::BoxCollider2D>(def);
  }
}

bool BuildInterface(qe::Engine& e, std::string* error) {
  auto sprites = [&e](const std::string& name) { return e.renderer().sprites().Get(name); };
  qe::UIElementDef canvas;
  canvas.name = "Demo Canvas";
  canvas.canvas = qe::UICanvasDef{};
  canvas.anchorMin = {0, 0};
  canvas.anchorMax = {1, 1};
  canvas.size = {0, 0};

  qe::UIElementDef title;
  title.name = "Title";
  title.anchorMin = title.anchorMax = {0.5f, 1};
  title.pivot = {0.5f, 1};
  title.position = {0, -14};
  title.size = {560, 40};
  // The text part must be given a value before -> can reach into it; the same goes for the image,
  // button and joystick parts below.
  title.text = qe::UITextDef{};
  title.text->text = "Quillmere 引擎演示";
  title.text->fontSize = 32;
  title.text->alignment = qe::TextAlign::Center;
  title.text->effect = qe::TextEffect::Outline;
  title.text->color = qe::Color::From8(255, 246, 222);
  title.text->effectColor = qe::Color::From8(43, 29, 46);

  // A copy of the title as it stands here, so it keeps the alignment, outline and colours; later
  // changes to title would not reach it.
  qe::UIElementDef hint = title;
  hint.name = "Hint";
  hint.position = {0, -54};
  hint.size = {600, 24};
  hint.text->text = "方向键或 WASD 走动，点击按钮抛竿，Esc 退出";
  hint.text->fontSize = 16;

  qe::UIElementDef button;
  button.name = "Cast Button";
  button.anchorMin = button.anchorMax = {0.5f, 0};
  button.pivot = {0.5f, 0};
  button.position = {0, 20};
  button.size = {144, 48};
  button.image = qe::UIImageDef{};
  button.image->sprite = "demo/ui.pxl#button";
  button.image->border = {5, 5, 5, 4};
  button.button = qe::UIButtonDef{};
  // Must match the name that DemoController::Type registers.
  button.button->onClick = {"CastFly()"};
  qe::UIElementDef label;
  label.name = "Cast Button Label";
  label.anchorMin = {0, 0};
  label.anchorMax = {1, 1};
  label.size = {0, 0};
  label.text = qe::UITextDef{};
  label.text->text = "抛竿";
  label.text->fontSize = 32;
  label.text->alignment = qe::TextAlign::Center;
  label.text->verticalAlignment = qe::VerticalAlign::Middle;
  label.text->color = qe::Color::From8(43, 29, 46);
  button.children.push_back(label);

  qe::UIElementDef counter = title;
  counter.name = "Cast Counter";
  counter.anchorMin = counter.anchorMax = {0.5f, 0};
  counter.pivot = {0.5f, 0};
  counter.position = {0, 74};
  counter.size = {300, 24};
  counter.text->fontSize = 16;
  // Blank until DemoController::Start writes the first count.
  counter.text->text = "";

  canvas.children = {title, hint, counter, button};
  if (e.platform().isPhone()) {
    hint.text->text = "拖动左下角的摇杆走动，点击按钮抛竿";
    // The children list holds copies, so editing hint alone changes nothing on screen. Index 1 is
    // the place of hint in the list above and must follow any reordering.
    canvas.children[1] = hint;
    qe::UIElementDef stick;
    stick.name = "Demo Joystick";
    stick.anchorMin = stick.anchorMax = {0, 0};
    stick.pivot = {0, 0};
    stick.position = {24, 24};
    stick.size = {128, 128};
    stick.image = qe::UIImageDef{};
    stick.image->sprite = "demo/ui.pxl#joystick_base";
    stick.joystick = qe::UIJoystickDef{};
    // Names the child element added below; renaming one means renaming the other.
    stick.joystick->knob = "Demo Joystick Knob";
    qe::UIElementDef knob;
    knob.name = "Demo Joystick Knob";
    knob.size = {56, 56};
    knob.image = qe::UIImageDef{};
    knob.image->sprite = "demo/ui.pxl#joystick_knob";
    knob.image->raycastTarget = false;
    stick.children.push_back(knob);
    canvas.children.push_back(stick);
  }
  return static_cast<bool>(qe::CreateUIElement(e.scene(), canvas, error, {}, sprites));
}

}  // namespace

bool BuildDemoScene(qe::Engine& engine, std::string* error) {
  try {
    auto cam = engine.scene().CreateObject("Main Camera");
    cam->transform().setPosition(qe::Vec3{kTilesX * kTile / 2, kTilesY * kTile / 2, -10});
    auto& camera = cam->AddComponent<qe::Camera>();
    camera.orthographicSize = 1.2f;
    camera.backgroundColor = qe::Color::From8(43, 29, 46);

    BuildGround(engine);
    BuildWalls(engine);

    qe::ObjectRef angler = Sprite(engine, "Angler", "demo/angler.pxl#idle_down", {1.9f, 1.35f},
                                  kPropLayer, DepthOrder(1.35f), {});
    angler->AddComponent<qe::Animator>(qe::AnimatorController::LoadFile(
        engine.AssetPath("demo/angler.json"), engine.renderer().sprites()));
    auto& body = angler->AddComponent<qe::Rigidbody2D>();
    qe::BoxColliderDef feet;
    // A small box at the feet, so walls stop the angler there and not at the outline of the whole
    // sprite.
    feet.size = {0.1f, 0.05f};
    feet.offset = {0, 0.03f};
    angler->AddComponent<qe::BoxCollider2D>(feet);

    // The same point as the default flyTarget, so the fly does not glide away before the first
    // cast.
    qe::ObjectRef fly = Sprite(engine, "Fly", "demo/tiles.pxl#fly", {2.2f, 0.45f}, kPropLayer,
                               DepthOrder(0.45f), {});

    auto rodObj = engine.scene().CreateObject("Rod");
    auto& rod = rodObj->AddComponent<qe::LineRenderer>();
    rod.startColor = rod.endColor = qe::Color::From8(138, 90, 50);
    rod.sortingLayer = kPropLayer;
    // Depth orders are zero or below for any y from 0 up, so 1000 sorts the rod after every prop,
    // and 1001 the line after the rod.
    rod.sortingOrder = 1000;
    auto lineObj = engine.scene().CreateObject("Line");
    auto& line = lineObj->AddComponent<qe::LineRenderer>();
    line.startWidth = line.endWidth = 0.01f;
    line.startColor = line.endColor = qe::Color::From8(255, 235, 4);
    line.sortingLayer = kPropLayer;
    line.sortingOrder = 1001;

    if (!BuildInterface(engine, error)) return false;

    auto system = engine.scene().CreateObject("System");
    system->AddComponent<qe::AudioSource>();
    auto& demo = system->AddComponent<DemoController>();
    demo.angler = qe::MakeRef(body);
    demo.fly = fly;
    demo.rod = qe::MakeRef(rod);
    demo.line = qe::MakeRef(line);
    if (auto c = engine.scene().Find("Cast Counter"))
      if (auto* t = c->GetComponent<qe::UIText>()) demo.counterText = qe::MakeRef(*t);
    // Only the phone interface has this element. Elsewhere the reference stays empty and
    // FixedUpdate reads the keys.
    if (auto j = engine.scene().Find("Demo Joystick"))
      if (auto* stick = j->GetComponent<qe::VirtualJoystick>()) demo.joystick = qe::MakeRef(*stick);
    demo.splash = MakeSplashSound(engine.random());
    demo.click = MakeClickSound();
    engine.registry().Register(demo.baseRef(), DemoController::Type());
  } catch (const qe::AssetError& e) {
    // A caller may pass a null error and rely on the return value alone.
    if (error) *error = e.what();
    return false;
  }
  return true;
}

}  // namespace demo
