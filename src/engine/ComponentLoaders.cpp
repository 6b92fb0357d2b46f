// Each loader reads one component definition of a scene file, e.g.
//   {"type": "SpriteRenderer", "sprite": "art/pond.pxl#reeds", "sortingOrder": 3}
// Keys a component does not know are errors, so a typo in a content file is caught with its
// file and line instead of being silently ignored.
#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <mutex>

#include "engine/ComponentLoaders.h"
#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneLoader.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Tilemap.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIEventTrigger.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "engine/ui/VirtualJoystick.h"

namespace qe {

namespace {

// Takes the name passed on with the key list from the definition's own "type", so def must hold a
// string there. Each loader calls this before AddComponent, so a misspelt key stops the load
// before that component is attached.
void CheckKeys(const Json& def, LoadContext& ctx, std::initializer_list<const char*> allowed) {
  ctx.doc().CheckKeys(def, allowed, def["type"].get<std::string>());
}

// A missing key and an empty string both give a null sprite, so a component may go without one.
// Any other text must name a sprite the library can find, or the load fails at that value with the
// library's message. Reading def[key] there is allowed because non-empty text means the key
// exists; on a const object the key must be present.
SpritePtr SpriteAt(const Json& def, const char* key, LoadContext& ctx) {
  std::string ref = ctx.doc().String(def, key, "");
  if (ref.empty()) return nullptr;
  std::string err;
  SpritePtr s = ctx.engine().renderer().sprites().TryGet(ref, &err);
  if (!s) ctx.Fail(def[key], err);
  return s;
}

// Turns a word into an enum value by trying the names in order. A missing or empty value gives the
// fallback. The function ends in Fail with no return after it, so it relies on Fail not coming
// back.
template <class E>
E EnumAt(const Json& def, const char* key, LoadContext& ctx, E fallback,
         std::initializer_list<std::pair<const char*, E>> names) {
  std::string v = ctx.doc().String(def, key, "");
  if (v.empty()) return fallback;
  std::string list;
  for (auto& [n, e] : names) {
    if (v == n) return e;
    // Grows the list of accepted words while searching, so it is complete exactly when nothing
    // matched. For "bodyType": "dynamo" the message ends in "dynamic, kinematic, static".
    list += std::string(list.empty() ? "" : ", ") + n;
  }
  ctx.Fail(def[key], std::string("\"") + key + "\" must be one of " + list);
}

// A missing key gives an empty list, so callers can loop over the result without testing for the
// key. A lone string is refused rather than read as a list of one, and a wrong element is reported
// at that element.
std::vector<std::string> StringList(const Json& def, const char* key, LoadContext& ctx) {
  std::vector<std::string> out;
  auto it = def.find(key);
  if (it == def.end()) return out;
  if (!it->is_array()) ctx.Fail(*it, std::string("\"") + key + "\" must be a list of strings");
  for (auto& e : *it) {
    if (!e.is_string()) ctx.Fail(e, std::string("\"") + key + "\" must be a list of strings");
    out.push_back(e.get<std::string>());
  }
  return out;
}

// A missing key gives no points and no error, which leaves the minimum to the caller: an edge
// collider refuses fewer than two, a polygon leaves the decision to its constructor, and a line
// accepts none at all.
std::vector<Vec2> PointList(const Json& def, const char* key, LoadContext& ctx) {
  std::vector<Vec2> out;
  auto it = def.find(key);
  if (it == def.end()) return out;
  if (!it->is_array()) ctx.Fail(*it, std::string("\"") + key + "\" must be a list of [x, y]");
  for (auto& p : *it) out.push_back(ctx.doc().Vector2(p));
  return out;
}

// Fills the fields shared by the four collider kinds. The current values in c serve as fallbacks,
// so a key left out keeps the default of the collider's own definition struct.
void ColliderCommon(const Json& def, LoadContext& ctx, ColliderDef& c) {
  const JsonDocument& d = ctx.doc();
  c.isTrigger = d.Bool(def, "isTrigger", c.isTrigger);
  c.offset = d.Vector2(def, "offset", c.offset);
  c.friction = d.Float(def, "friction", c.friction);
  c.restitution = d.Float(def, "restitution", c.restitution);
}

// Runs once, through RegisterEngineComponentLoaders. The loaders capture nothing, so one scene's
// load leaves no state in them for the next. A loader that attaches its component first can use
// that component's initial values as fallbacks; where the constructor needs the settings, they are
// gathered beforehand.
void Register() {
  SceneLoader::RegisterLoader(
      "SpriteRenderer", [](GameObject& g, const Json& def, LoadContext& ctx) {
        CheckKeys(def, ctx, {"sprite", "color", "flipX", "flipY", "sortingLayer", "sortingOrder"});
        const JsonDocument& d = ctx.doc();
        auto& sr = g.AddComponent<SpriteRenderer>();
        sr.sprite = SpriteAt(def, "sprite", ctx);
        sr.color = d.ColorValue(def, "color", sr.color);
        sr.flipX = d.Bool(def, "flipX", false);
        sr.flipY = d.Bool(def, "flipY", false);
        sr.sortingLayer = d.Int(def, "sortingLayer", 0);
        sr.sortingOrder = d.Int(def, "sortingOrder", 0);
      });

  // {"type": "Tilemap", "sheet": "art/tiles/terrain.pxl", "tileSize": 16,
  //  "legend": {"g": "grass_0", "~": ["water_0", "water_1"], " ": ""},
  //  "rows": ["gg~~", "g~~~"]}: one character per cell, top row first; a legend entry is a
  //  sprite (a name in "sheet", or a full "file#frame"), a list of them to cycle, or "" for
  //  an empty cell.
  SceneLoader::RegisterLoader("Tilemap", [](GameObject& g, const Json& def, LoadContext& ctx) {
    // Works in two passes: the legend becomes a list of tiles plus a table from character to tile
    // index, then the rows become a flat list of those indices. The component is attached after
    // both, so an error in the legend or the rows is raised before there is a Tilemap.
    CheckKeys(def, ctx,
              {"sheet", "tileSize", "legend", "rows", "frameDuration", "color", "sortingLayer",
               "sortingOrder"});
    const JsonDocument& d = ctx.doc();
    std::string sheet = d.String(def, "sheet", "");
    // Finds the sprite for one legend name. Errors point at the name itself, so a bad frame inside
    // an animated tile is reported at that frame and not at the whole legend.
    auto sprite = [&](const Json& node) {
      if (!node.is_string()) ctx.Fail(node, "a tile is a sprite name or a list of them");
      std::string name = node.get<std::string>();
      // A name with '#' is already a full reference and ignores the sheet. With the sheet
      // "art/tiles/terrain.pxl", "grass_0" becomes "art/tiles/terrain.pxl#grass_0". Without a
      // sheet the name is looked up as written.
      std::string ref =
          name.find('#') != std::string::npos || sheet.empty() ? name : sheet + "#" + name;
      std::string err;
      SpritePtr s = ctx.engine().renderer().sprites().TryGet(ref, &err);
      if (!s) ctx.Fail(node, err);
      return s;
    };
    const Json& legend = d.Require(def, "legend");
    if (!legend.is_object()) ctx.Fail(legend, "\"legend\" maps one character to a tile");
    std::vector<Tilemap::Tile> tiles;
    // One slot for each value of an unsigned char, so any byte found in a row can index the table
    // without a range check.
    int lookup[256];
    // The marker must differ from the tile indices, which count up from 0, and from
    // Tilemap::kEmpty; otherwise a legal cell would be reported as missing from the legend.
    std::fill(std::begin(lookup), std::end(lookup), -2);  // -2: not in the legend
    for (auto it = legend.begin(); it != legend.end(); ++it) {
      // The size counts bytes, so a character that takes several bytes in UTF-8, such as an
      // accented letter, is refused as a key. Row widths below are counted in bytes too.
      if (it.key().size() != 1) ctx.Fail(*it, "legend keys are single characters");
      // Plain char may be signed, and a byte above 127 would then give a negative index. The row
      // loop makes the same cast so that both sides reach the same slot.
      auto ch = static_cast<unsigned char>(it.key()[0]);
      // An empty string marks an empty cell and adds no tile. This holds for the entry as a whole;
      // an empty string inside a list goes through the sprite lookup like any other name.
      if (it->is_string() && it->get<std::string>().empty()) {
        lookup[ch] = Tilemap::kEmpty;
        continue;
      }
      Tilemap::Tile tile;
      if (it->is_array()) {
        if (it->empty()) ctx.Fail(*it, "an animated tile needs at least one frame");
        for (const Json& f : *it) tile.frames.push_back(sprite(f));
      } else {
        tile.frames.push_back(sprite(*it));
      }
      // The size before push_back is the index the new tile is about to get, so these two lines
      // must stay in this order. In the example legend "g" gets 0 and "~" gets 1.
      lookup[ch] = static_cast<int>(tiles.size());
      tiles.push_back(std::move(tile));
    }
    const Json& rows = d.Require(def, "rows");
    if (!rows.is_array() || rows.empty()) ctx.Fail(rows, "\"rows\" must be a list of strings");
    std::vector<int> cells;
    size_t width = 0;
    for (const Json& row : rows) {
      if (!row.is_string()) ctx.Fail(row, "\"rows\" must be a list of strings");
      const std::string& text = row.get_ref<const std::string&>();
      // The first row sets the width for the rest. An empty row needs its own test below, because
      // an empty first row would leave the width at 0 and match itself.
      if (width == 0) width = text.size();
      if (text.empty() || text.size() != width)
        ctx.Fail(row, "row is " + std::to_string(text.size()) + " characters wide, expected " +
                          std::to_string(width));
      // Cells are appended left to right, row after row, so the list ends up with width times row
      // count entries. The example rows "gg~~" and "g~~~" give 0 0 1 1 0 1 1 1, with width 4 and 2
      // rows.
      for (char ch : text) {
        int t = lookup[static_cast<unsigned char>(ch)];
        if (t == -2) ctx.Fail(row, std::string("'") + ch + "' is not in the legend");
        cells.push_back(t);
      }
    }
    auto& map = g.AddComponent<Tilemap>();
    map.frameDuration = d.Float(def, "frameDuration", map.frameDuration);
    map.color = d.ColorValue(def, "color", map.color);
    map.sortingLayer = d.Int(def, "sortingLayer", 0);
    map.sortingOrder = d.Int(def, "sortingOrder", 0);
    // SetGrid reports a grid it refuses with std::invalid_argument, which knows nothing of the
    // scene file. Catching it here turns it into a load error placed at this component's
    // definition.
    try {
      map.SetGrid(static_cast<int>(width), static_cast<int>(rows.size()),
                  d.Int(def, "tileSize", 16), std::move(tiles), std::move(cells));
    } catch (const std::invalid_argument& e) {
      ctx.Fail(def, e.what());
    }
  });

  SceneLoader::RegisterLoader("Animator", [](GameObject& g, const Json& def, LoadContext& ctx) {
    CheckKeys(def, ctx, {"controller", "speed"});
    const Json& path = ctx.doc().Require(def, "controller");
    if (!path.is_string()) ctx.Fail(path, "\"controller\" must be a file name");
    Engine& e = ctx.engine();
    std::shared_ptr<const AnimatorController> controller;
    // A problem inside the controller file arrives as an AssetError. It is raised again at the
    // "controller" value, so the message also leads to the place in the scene that named the file.
    try {
      controller = AnimatorController::LoadFile(
          e.renderer().sprites().ResolvePath(path.get<std::string>()), e.renderer().sprites());
    } catch (const AssetError& err) {
      ctx.Fail(path, err.what());
    }
    // The constructor takes the controller, so loading must come first; a controller that fails to
    // load leaves no Animator on the object.
    auto& a = g.AddComponent<Animator>(controller);
    a.speed = ctx.doc().Float(def, "speed", 1);
  });

  SceneLoader::RegisterLoader("Camera", [](GameObject& g, const Json& def, LoadContext& ctx) {
    CheckKeys(def, ctx, {"orthographicSize", "backgroundColor"});
    auto& c = g.AddComponent<Camera>();
    c.orthographicSize = ctx.doc().Float(def, "orthographicSize", c.orthographicSize);
    c.backgroundColor = ctx.doc().ColorValue(def, "backgroundColor", c.backgroundColor);
    // Zero and negative sizes are refused. The test looks at the final value, so it covers the
    // component's own default as well as a size from the file.
    if (c.orthographicSize <= 0) ctx.Fail(def, "\"orthographicSize\" must be above 0");
  });

  SceneLoader::RegisterLoader("LineRenderer", [](GameObject& g, const Json& def, LoadContext& ctx) {
    CheckKeys(def, ctx,
              {"startWidth", "endWidth", "startColor", "endColor", "color", "sortingLayer",
               "sortingOrder", "useWorldSpace", "points"});
    const JsonDocument& d = ctx.doc();
    auto& l = g.AddComponent<LineRenderer>();
    l.startWidth = d.Float(def, "startWidth", l.startWidth);
    l.endWidth = d.Float(def, "endWidth", l.endWidth);
    // "color" is a shorthand for both ends, and an end's own key wins over it. A red "color" with
    // a blue "startColor" runs from blue to red. With none of the three keys the line is white,
    // whatever colours the component started with.
    Color both = d.ColorValue(def, "color", Color::White());
    l.startColor = d.ColorValue(def, "startColor", both);
    l.endColor = d.ColorValue(def, "endColor", both);
    l.sortingLayer = d.Int(def, "sortingLayer", 0);
    l.sortingOrder = d.Int(def, "sortingOrder", 0);
    l.useWorldSpace = d.Bool(def, "useWorldSpace", true);
    std::vector<Vec3> points;
    // Scene files give line points in two dimensions, so each one gets a z of 0. Without "points"
    // the line is given an empty list.
    for (Vec2 p : PointList(def, "points", ctx)) points.push_back({p, 0});
    l.SetPositions(std::move(points));
  });

  SceneLoader::RegisterLoader("Rigidbody2D", [](GameObject& g, const Json& def, LoadContext& ctx) {
    CheckKeys(def, ctx, {"bodyType", "gravityScale", "linearDrag", "fixedRotation", "mass"});
    const JsonDocument& d = ctx.doc();
    // The body's settings are collected in a definition first because the component receives them
    // through its constructor. The struct's own values are the fallbacks, except for the type,
    // where a missing key means Dynamic.
    RigidbodyDef rb;
    rb.type = EnumAt(def, "bodyType", ctx, BodyType::Dynamic,
                     {{"dynamic", BodyType::Dynamic},
                      {"kinematic", BodyType::Kinematic},
                      {"static", BodyType::Static}});
    rb.gravityScale = d.Float(def, "gravityScale", rb.gravityScale);
    rb.linearDrag = d.Float(def, "linearDrag", rb.linearDrag);
    rb.fixedRotation = d.Bool(def, "fixedRotation", rb.fixedRotation);
    rb.mass = d.Float(def, "mass", rb.mass);
    g.AddComponent<Rigidbody2D>(rb);
  });

  SceneLoader::RegisterLoader(
      "BoxCollider2D", [](GameObject& g, const Json& def, LoadContext& ctx) {
        CheckKeys(def, ctx, {"isTrigger", "offset", "friction", "restitution", "size"});
        BoxColliderDef c;
        // The shared fields are read into the definition before the collider exists, since the
        // constructor takes the finished definition. The other collider loaders follow the same
        // order.
        ColliderCommon(def, ctx, c);
        c.size = ctx.doc().Vector2(def, "size", c.size);
        g.AddComponent<BoxCollider2D>(c);
      });

  SceneLoader::RegisterLoader(
      "CircleCollider2D", [](GameObject& g, const Json& def, LoadContext& ctx) {
        CheckKeys(def, ctx, {"isTrigger", "offset", "friction", "restitution", "radius"});
        CircleColliderDef c;
        ColliderCommon(def, ctx, c);
        c.radius = ctx.doc().Float(def, "radius", c.radius);
        g.AddComponent<CircleCollider2D>(c);
      });

  SceneLoader::RegisterLoader(
      "PolygonCollider2D", [](GameObject& g, const Json& def, LoadContext& ctx) {
        CheckKeys(def, ctx, {"isTrigger", "offset", "friction", "restitution", "points"});
        PolygonColliderDef c;
        ColliderCommon(def, ctx, c);
        c.points = PointList(def, "points", ctx);
        // The outline is judged by the collider's constructor, which throws std::invalid_argument
        // for one it cannot use. A missing "points" gets this far as an empty outline.
        try {
          g.AddComponent<PolygonCollider2D>(c);
        } catch (const std::invalid_argument& e) {
          // Points at the list when there is one and at the whole definition otherwise, since
          // def["points"] may not be read on a const object that lacks the key.
          ctx.Fail(def.contains("points") ? def["points"] : def,
                   std::string("bad outline: ") + e.what());
        }
      });

  SceneLoader::RegisterLoader("EdgeCollider2D", [](GameObject& g, const Json& def,
                                                   LoadContext& ctx) {
    CheckKeys(def, ctx, {"isTrigger", "offset", "friction", "restitution", "points", "loop"});
    EdgeColliderDef c;
    ColliderCommon(def, ctx, c);
    c.points = PointList(def, "points", ctx);
    // Counts a missing "points" as zero points, so leaving the key out is an error here too. Two
    // points, a single segment, are the least accepted.
    if (c.points.size() < 2)
      ctx.Fail(def.contains("points") ? def["points"] : def, "an edge needs two points or more");
    c.loop = ctx.doc().Bool(def, "loop", c.loop);
    g.AddComponent<EdgeCollider2D>(c);
  });

  SceneLoader::RegisterLoader("AudioSource", [](GameObject& g, const Json& def, LoadContext& ctx) {
    CheckKeys(def, ctx, {"clip", "label", "volume", "loop", "playOnAwake", "pitch", "mute"});
    const JsonDocument& d = ctx.doc();
    auto& a = g.AddComponent<AudioSource>();
    // Tests for the key and not for empty text, unlike sprites: leaving "clip" out gives a source
    // without a clip, while "clip": "" is looked up like any other name.
    if (def.contains("clip")) {
      std::string error;
      a.SetClip(ctx.engine().clips().TryGet(d.String(def, "clip", ""), &error));
      // A null clip after SetClip means the lookup failed, and error then holds the library's
      // message. The failure is placed at the "clip" value.
      if (!a.clip()) d.Fail(def["clip"], error);
    }
    a.SetLabel(d.String(def, "label", ""));
    a.SetVolume(d.Float(def, "volume", 1));
    a.SetLoop(d.Bool(def, "loop", false));
    a.SetPlayOnAwake(d.Bool(def, "playOnAwake", false));
    a.SetPitch(d.Float(def, "pitch", 1));
    a.SetMute(d.Bool(def, "mute", false));
  });

  SceneLoader::RegisterLoader("Canvas", [](GameObject& g, const Json& def, LoadContext& ctx) {
    CheckKeys(def, ctx, {"sortingOrder"});
    g.AddComponent<Canvas>().sortingOrder = ctx.doc().Int(def, "sortingOrder", 0);
  });

  SceneLoader::RegisterLoader("CanvasGroup", [](GameObject& g, const Json& def, LoadContext& ctx) {
    CheckKeys(def, ctx, {"alpha"});
    g.AddComponent<CanvasGroup>().alpha = ctx.doc().Float(def, "alpha", 1);
  });

  SceneLoader::RegisterLoader("CanvasScaler", [](GameObject& g, const Json& def, LoadContext& ctx) {
    CheckKeys(def, ctx, {"referenceResolution", "matchWidthOrHeight", "minimumSize"});
    auto& s = g.AddComponent<CanvasScaler>();
    s.referenceResolution = ctx.doc().Vector2(def, "referenceResolution", s.referenceResolution);
    s.matchWidthOrHeight = ctx.doc().Float(def, "matchWidthOrHeight", s.matchWidthOrHeight);
    s.minimumSize = ctx.doc().Vector2(def, "minimumSize", s.minimumSize);
  });

  SceneLoader::RegisterLoader(
      "RectTransform", [](GameObject& g, const Json& def, LoadContext& ctx) {
        CheckKeys(def, ctx,
                  {"anchorMin", "anchorMax", "anchor", "pivot", "position", "size", "stretch"});
        const JsonDocument& d = ctx.doc();
        auto& r = g.AddComponent<RectTransform>();
        // Stretch has to run before the other keys are read, because the values it leaves become
        // their fallbacks. That lets a definition ask for "stretch" and still override single
        // fields.
        if (d.Bool(def, "stretch", false)) r.Stretch();
        // "anchor" sets both corners at once. Without the key this variable just holds the current
        // anchorMin, which must not reach anchorMax; the contains tests below keep it out.
        Vec2 anchor = d.Vector2(def, "anchor", r.anchorMin);
        // The most specific key wins: "anchorMin" or "anchorMax" first, then "anchor", then what
        // the component or Stretch set. For example, "anchor": [0.5, 1] with "anchorMax": [1, 1]
        // gives a minimum of [0.5, 1] and a maximum of [1, 1].
        r.anchorMin = d.Vector2(def, "anchorMin", def.contains("anchor") ? anchor : r.anchorMin);
        r.anchorMax = d.Vector2(def, "anchorMax", def.contains("anchor") ? anchor : r.anchorMax);
        r.pivot = d.Vector2(def, "pivot", r.pivot);
        r.anchoredPosition = d.Vector2(def, "position", r.anchoredPosition);
        r.sizeDelta = d.Vector2(def, "size", r.sizeDelta);
      });

  SceneLoader::RegisterLoader("UIImage", [](GameObject& g, const Json& def, LoadContext& ctx) {
    CheckKeys(def, ctx,
              {"sprite", "color", "preserveAspect", "pixelPerfect", "mirrorToScreenEdges",
               "raycastTarget", "border"});
    const JsonDocument& d = ctx.doc();
    auto& img = g.AddComponent<UIImage>();
    img.sprite = SpriteAt(def, "sprite", ctx);
    img.color = d.ColorValue(def, "color", img.color);
    img.preserveAspect = d.Bool(def, "preserveAspect", false);
    img.pixelPerfect = d.Bool(def, "pixelPerfect", false);
    img.mirrorToScreenEdges = d.Bool(def, "mirrorToScreenEdges", false);
    // Images are raycast targets unless the file says otherwise, while UIText below defaults to
    // false. A decorative image laid over a button needs this key set to false if it is not to be
    // a target.
    img.raycastTarget = d.Bool(def, "raycastTarget", true);
    if (auto it = def.find("border"); it != def.end()) {
      if (!it->is_array() || it->size() != 4)
        ctx.Fail(*it, "\"border\" must be [left, bottom, right, top] in sprite pixels");
      // All four sides are checked before any is converted, because get<int> would quietly cut 2.5
      // down to 2. A side written as 2.0 is refused as well, since JSON parsing stores it as a
      // floating-point number.
      for (auto& v : *it)
        if (!v.is_number_integer()) ctx.Fail(v, "border sides are whole pixels");
      img.border = {(*it)[0].get<int>(), (*it)[1].get<int>(), (*it)[2].get<int>(),
                    (*it)[3].get<int>()};
    }
  });

  SceneLoader::RegisterLoader("UIText", [](GameObject& g, const Json& def, LoadContext& ctx) {
    CheckKeys(def, ctx,
              {"text", "color", "fontSize", "alignment", "verticalAlignment", "wrap", "effect",
               "effectColor", "raycastTarget", "shrinkToFit"});
    const JsonDocument& d = ctx.doc();
    auto& t = g.AddComponent<UIText>();
    t.shrinkToFit = d.Bool(def, "shrinkToFit", false);
    t.text = d.String(def, "text", "");
    t.color = d.ColorValue(def, "color", t.color);
    t.fontSize = d.Int(def, "fontSize", t.fontSize);
    // The fallbacks for the two alignments, the effect and wrap are written out here, so changing
    // those defaults in UIText alone would not change text loaded from a scene.
    t.alignment = EnumAt(
        def, "alignment", ctx, TextAlign::Left,
        {{"left", TextAlign::Left}, {"center", TextAlign::Center}, {"right", TextAlign::Right}});
    t.verticalAlignment = EnumAt(def, "verticalAlignment", ctx, VerticalAlign::Top,
                                 {{"top", VerticalAlign::Top},
                                  {"middle", VerticalAlign::Middle},
                                  {"bottom", VerticalAlign::Bottom}});
    t.wrap = d.Bool(def, "wrap", true);
    t.effect = EnumAt(def, "effect", ctx, TextEffect::None,
                      {{"none", TextEffect::None},
                       {"shadow", TextEffect::Shadow},
                       {"outline", TextEffect::Outline}});
    t.effectColor = d.ColorValue(def, "effectColor", t.effectColor);
    t.raycastTarget = d.Bool(def, "raycastTarget", false);
  });

  SceneLoader::RegisterLoader("UIButton", [](GameObject& g, const Json& def, LoadContext& ctx) {
    CheckKeys(def, ctx,
              {"interactable", "keepsFinger", "onClick", "normalColor", "highlightedColor",
               "pressedColor", "disabledColor"});
    const JsonDocument& d = ctx.doc();
    auto& b = g.AddComponent<UIButton>();
    b.interactable = d.Bool(def, "interactable", true);
    b.keepsFinger = d.Bool(def, "keepsFinger", true);
    b.normalColor = d.ColorValue(def, "normalColor", b.normalColor);
    b.highlightedColor = d.ColorValue(def, "highlightedColor", b.highlightedColor);
    b.pressedColor = d.ColorValue(def, "pressedColor", b.pressedColor);
    b.disabledColor = d.ColorValue(def, "disabledColor", b.disabledColor);
    // Bindings are added in the order of the list. One that AddBinding refuses fails the load at
    // the "onClick" list as a whole, with the reason in err. The body runs only when the list has
    // entries, so def["onClick"] is known to exist.
    for (const std::string& text : StringList(def, "onClick", ctx)) {
      std::string err;
      if (!b.AddBinding(text, &err)) ctx.Fail(def["onClick"], err);
    }
  });

  SceneLoader::RegisterLoader(
      "UIEventTrigger", [](GameObject& g, const Json& def, LoadContext& ctx) {
        CheckKeys(def, ctx, {"onPointerEnter", "onPointerExit", "onPointerDown", "onPointerUp"});
        auto& t = g.AddComponent<UIEventTrigger>();
        // Pairs each key of the file with its event so that one loop serves all four. A new event
        // needs a row here and its key in the CheckKeys list above, or files using it would be
        // refused.
        const std::pair<const char*, UIEventTrigger::Event> events[] = {
            {"onPointerEnter", UIEventTrigger::Event::PointerEnter},
            {"onPointerExit", UIEventTrigger::Event::PointerExit},
            {"onPointerDown", UIEventTrigger::Event::PointerDown},
            {"onPointerUp", UIEventTrigger::Event::PointerUp}};
        // A key that is left out gives an empty list and adds nothing. An object may bind several
        // events, each with several bindings, added in the order of this table and then of the
        // file.
        for (auto& [key, event] : events)
          for (const std::string& text : StringList(def, key, ctx)) {
            std::string err;
            if (!t.AddBinding(event, text, &err)) ctx.Fail(def[key], err);
          }
      });

  SceneLoader::RegisterLoader(
      "VirtualJoystick", [](GameObject& g, const Json& def, LoadContext& ctx) {
        CheckKeys(def, ctx, {"knob", "radius", "deadZone"});
        auto& j = g.AddComponent<VirtualJoystick>();
        j.radius = ctx.doc().Float(def, "radius", 0);
        j.deadZone = ctx.doc().Float(def, "deadZone", 0);
        if (def.contains("knob")) {
          // The knob is given by name and filled in through a callback, which may run after this
          // loader has returned. The callback therefore holds a Ref and checks it, so a joystick
          // that is gone by then is skipped instead of being written to.
          Ref<VirtualJoystick> self = MakeRef(j);
          ctx.ResolveLater(def["knob"], ctx.doc().String(def, "knob", ""), [self](ObjectRef knob) {
            if (auto* s = self.get()) s->knob = knob;
          });
        }
      });
}

}  // namespace

// May be called repeatedly and from several threads: the first call registers the loaders and the
// others wait until it is done. If Register throws, the flag stays unset and the next call tries
// again. It must run before a scene that uses these component types is loaded.
void RegisterEngineComponentLoaders() {
  static std::once_flag once;
  std::call_once(once, Register);
}

}  // namespace qe
