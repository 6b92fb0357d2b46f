/*
 * Builds a small canvas with a frame, a tail and a label, and fits it to the current text in each
 * LateUpdate. The text is measured in font pixels, converted to canvas units of one art pixel, and
 * used to size the frame. The frame is then placed above the object's screen position and held
 * inside the screen while the tail shifts to point at it. Empty text or no main camera hides the
 * frame.
 */
#include "game/world/SpeechBubble.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"

namespace game {

namespace {
constexpr int kBorder = 4;  // of the frame sprite
constexpr int kPadX = 4, kPadY = 3;
}  // namespace

// Fills only what is still unset, so art or phrases assigned beforehand are kept.
void SpeechBubble::LoadDefaults(qe::Engine& engine) {
  auto& lib = engine.renderer().sprites();
  if (!frameSprite) frameSprite = lib.Get("art/ui/speech/bubble.pxl#frame");
  if (!tailSprite) tailSprite = lib.Get("art/ui/speech/bubble.pxl#tail");
  if (!phrases)
    phrases =
        std::make_shared<PhraseTable>(PhraseTable::Load(engine.AssetPath("world/phrases.json")));
}

// Counts the bytes that are not UTF-8 continuation bytes (binary 10xxxxxx), so a two-byte "é"
// counts as one.
int SpeechBubble::CharacterCount(const std::string& utf8) {
  int n = 0;
  for (unsigned char c : utf8)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

void SpeechBubble::Awake() {
  Build();
}

void SpeechBubble::Build() {
  // Makes repeated calls harmless; LateUpdate calls this too, in case Awake has not built the
  // objects.
  if (canvas_) return;
  qe::Scene& s = scene();
  canvas_ = s.CreateObject("Bubble Canvas", gameObject().ref());
  auto& canvas = canvas_->AddComponent<qe::Canvas>();
  canvas.sortingOrder = canvasOrder;
  canvas_->AddComponent<qe::CanvasScaler>();

  frame_ = s.CreateObject("Bubble Frame", canvas_);
  auto& frt = frame_->AddComponent<qe::RectTransform>();
  frt.anchorMin = frt.anchorMax = {0, 0};
  // The pivot is at the middle of the lower edge, so a larger bubble grows upwards and to both
  // sides.
  frt.pivot = {0.5f, 0};
  auto& img = frame_->AddComponent<qe::UIImage>();
  img.sprite = frameSprite;
  img.border = {kBorder, kBorder, kBorder, kBorder};
  img.raycastTarget = false;

  tail_ = s.CreateObject("Bubble Tail", frame_);
  auto& trt = tail_->AddComponent<qe::RectTransform>();
  trt.anchorMin = trt.anchorMax = {0.5f, 0};
  trt.pivot = {0.5f, 1};
  trt.anchoredPosition = {0, 2};  // over the frame's lower outline, so the two join
  if (tailSprite)
    trt.sizeDelta = {static_cast<float>(tailSprite->rect.w),
                     static_cast<float>(tailSprite->rect.h)};
  auto& timg = tail_->AddComponent<qe::UIImage>();
  timg.sprite = tailSprite;
  timg.raycastTarget = false;

  label_ = s.CreateObject("Bubble Text", frame_);
  auto& lrt = label_->AddComponent<qe::RectTransform>();
  lrt.Stretch();
  auto& t = label_->AddComponent<qe::UIText>();
  t.alignment = qe::TextAlign::Center;
  t.verticalAlignment = qe::VerticalAlign::Middle;
  t.wrap = false;
  t.effect = qe::TextEffect::Outline;
  t.effectColor = qe::Color::From8(43, 29, 46);
  // Stays hidden until LateUpdate has a text to show.
  frame_->SetActive(false);
}

void SpeechBubble::OnDisable() {
  if (qe::GameObject* f = frame_.get()) f->SetActive(false);
}

void SpeechBubble::LateUpdate() {
  Build();
  qe::GameObject* frame = frame_.get();
  qe::GameObject* label = label_.get();
  qe::GameObject* canvasObj = canvas_.get();
  if (!frame || !label || !canvasObj) return;
  qe::Camera* cam = qe::Camera::main(engine());
  if (text.empty() || !cam) {
    frame->SetActive(false);
    return;
  }
  // One canvas unit per art pixel, so the frame's outline is as thick as the map's.
  qe::PixelView view = cam->view();
  float k = static_cast<float>(std::max(1, view.scale));
  float sw = static_cast<float>(engine().screenWidth()),
        sh = static_cast<float>(engine().screenHeight());
  if (auto* scaler = canvasObj->GetComponent<qe::CanvasScaler>()) {
    // A screen 960 pixels wide at view scale 3 becomes a canvas 320 units wide.
    scaler->referenceResolution = {sw / k, sh / k};
    scaler->matchWidthOrHeight = 0.5f;
  }
  if (auto* c = canvasObj->GetComponent<qe::Canvas>()) c->sortingOrder = canvasOrder;

  auto* t = label->GetComponent<qe::UIText>();
  t->text = text;
  t->color = color;
  t->fontSize = fontSize;
  frame->SetActive(true);  // the text's scale is read through its canvas

  qe::Font& font = engine().ui().font();
  std::string err;
  // This is a width in font pixels, not a count. If the font cannot be loaded or measures nothing,
  // the next line estimates it from the number of characters.
  int glyphs = font.loaded() || font.Load(&err) ? font.TextWidth(text) : 0;
  if (glyphs == 0) glyphs = CharacterCount(text) * qe::Font::kPixelSize;
  int lineH = font.loaded() ? font.lineHeight() : qe::Font::kPixelSize;
  float ps = static_cast<float>(t->PixelScale());
  // With a text scale of 1 and k at 3, 48 font pixels become 16 units, and a 16-pixel line becomes
  // 5.33, rounded up to 6 so the text is not cramped.
  float textW = std::ceil(glyphs * ps / k), textH = std::ceil(lineH * ps / k);

  qe::Vec3 anchor = cam->WorldToScreenPoint(transform().position());
  auto* rt = frame->GetComponent<qe::RectTransform>();
  rt->sizeDelta = {textW + 2 * kPadX + 2, textH + 2 * kPadY + 2};
  // Whole art pixels, so the frame sits on the same grid as the map.
  float x = std::round(anchor.x / k);
  // The frame stays on screen; the tail slides along it to keep pointing at the angler.
  float half = std::ceil(rt->sizeDelta.x / 2), canvasW = std::floor(sw / k);
  // With a canvas of 320 and half at 40, the centre stays between 41 and 279. The inner maximum
  // keeps the upper limit from dropping below the lower one when the bubble is wider than the
  // screen, as std::clamp requires.
  float fx = std::clamp(x, half + 1, std::max(half + 1, canvasW - half - 1));
  rt->anchoredPosition = {fx, std::round(anchor.y / k + headroom * qe::kPixelsPerUnit)};
  if (qe::GameObject* tail = tail_.get())
    if (auto* trt = tail->GetComponent<qe::RectTransform>()) {
      // The tail keeps clear of the frame's corners. For an anchor at 300 and a frame centred on
      // 279 it moves 21 to the right, within a room of 40 - 4 - 4 = 32.
      float room = std::max(0.0f, half - kBorder - 4);
      trt->anchoredPosition = {std::clamp(x - fx, -room, room), 2};
    }
  if (auto* img = frame->GetComponent<qe::UIImage>()) img->sprite = frameSprite;
}

// Build stops once canvas_ is set, so it would not replace references in a copy; they have to be
// remapped here.
void SpeechBubble::RemapReferences(const qe::CloneMap& map) {
  map.Remap(canvas_);
  map.Remap(frame_);
  map.Remap(tail_);
  map.Remap(label_);
}

}  // namespace game
