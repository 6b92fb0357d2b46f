/*
 * Runs the tutorial's guide duck as a step machine driven from FixedUpdate: the hub's
 * tutorialState picks a branch, the branch poses and moves the duck, types its line and watches
 * the hub's fishingState or a position for the moment to move on. Text flows from Text() or
 * TeachTheFight through Talk, which lets a remark take the line's place and cuts it to the letters
 * typed so far. One typewriter cursor, dialogCurrentLetter, serves instructions, fight texts and
 * remarks, so a change of text has to reset it. Without a hub FixedUpdate does nothing.
 */
#include "game/tutorial/TutorialDuckAI.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "game/audio/AudioScript.h"
#include "game/core/HubLookup.h"
#include "game/core/PlayerController.h"
#include "game/core/SceneRefs.h"

namespace game {

namespace {

namespace ts = tutorialStates;
namespace fs = fishingStates;

// Lies to the right of kPostOnShore (4.891 against 4.246), so the first walk goes left and its <=
// test starts out false.
constexpr qe::Vec2 kSpawn{4.891f, 4.153f};
// The posts the duck walks to: reached at or past them in its walking direction, so a duck
// pushed a little too far still stops.
constexpr float kPostOnShore = 4.2460003f;  // walking in, leftwards
constexpr float kPostOnWater = 2.9960003f;  // onto the water, leftwards
// Left of kWaterEdge, so the returning duck stops while still on the swimming side.
constexpr float kPostBackOnShore = 3.99f;   // back to the shore, rightwards
constexpr float kWaterEdge = 4.146f;        // where its walk becomes a swim
// The X the angler stands on, and the aim that points at the water.
constexpr float kMarkLeft = 4.02f, kMarkRight = 4.22f, kMarkBottom = 3.764f, kMarkTop = 4.064f;

constexpr qe::Vec2 kPanelAtTop{90, -70};
constexpr qe::Vec2 kPanelUnderTheCard{0, -456};

// UTF-8 continuation bytes have the bit pattern 10xxxxxx, so a byte that fails this test starts a
// new character.
bool IsUtf8Continuation(unsigned char c) {
  return (c & 0xC0) == 0x80;
}

}  // namespace

// Counts the bytes that start a character: a Chinese character of three bytes has one such byte
// and two continuations, and adds 1.
int TutorialDuckAI::Letters(const std::string& text) {
  int n = 0;
  for (unsigned char c : text) n += !IsUtf8Continuation(c);
  return n;
}

// Stops at the first byte of letter n + 1 rather than right after the start of letter n, so the
// last letter keeps its continuation bytes and the cut cannot split a character. A text shorter
// than n comes back whole.
std::string TutorialDuckAI::FirstLetters(const std::string& text, int n) {
  if (n <= 0) return {};
  size_t i = 0;
  int seen = 0;
  while (i < text.size()) {
    if (!IsUtf8Continuation(static_cast<unsigned char>(text[i]))) {
      if (seen == n) break;
      ++seen;
    }
    ++i;
  }
  return text.substr(0, i);
}

void TutorialDuckAI::Start() {
  if (auto* a = gameObject().GetComponentInChildren<qe::Animator>()) anim = qe::MakeRef(*a);
  if (auto* b = gameObject().GetComponent<qe::Rigidbody2D>()) rb = qe::MakeRef(*b);
  PlayerControllerReference = FindHub(scene());
  // The mouse pictures replace the touch ones only if some were loaded; otherwise the touch set
  // stays in use.
  if (PlayerController* hub = PlayerControllerReference.get())
    if (!hub->isMobile && !pcSwipingAnimationSprites.empty())
      swipingAnimationSprites = pcSwipingAnimationSprites;
  SetTutorialDuckSpawnPosition();
}

// Puts the duck back at its starting place and has the hub drop the tutorial fish. The transform
// is set as well as the body because x(), which the walking steps test, reads the transform.
void TutorialDuckAI::SetTutorialDuckSpawnPosition() {
  if (qe::Rigidbody2D* b = rb.get()) {
    b->SetPosition(kSpawn);
    b->SetVelocity({0, 0});
  }
  transform().setPosition(qe::Vec3{kSpawn, 0});
  PlayerControllerReference = FindHub(scene());
  if (PlayerController* hub = PlayerControllerReference.get()) hub->QuitTutorialDeleteFish();
}

float TutorialDuckAI::x() const {
  return transform().position().x;
}

void TutorialDuckAI::ResetTypewriter() {
  dialogCounter = 0;
  dialogCurrentLetter = 0;
}

// n counts from 1 to 8 and is not checked. The result refers to a member string, so it lives as
// long as the duck.
const std::string& TutorialDuckAI::Text(const PlayerController& hub, int n) const {
  const std::string* touch[] = {&dialogText1, &dialogText2, &dialogText3, &dialogText4,
                                &dialogText5, &dialogText6, &dialogText7, &dialogText8};
  const std::string* keys[] = {&pcdialogText1, &pcdialogText2, &pcdialogText3, &pcdialogText4,
                               &pcdialogText5, &pcdialogText6, &pcdialogText7, &pcdialogText8};
  return hub.isMobile ? *touch[n - 1] : *keys[n - 1];
}

// The tutorial steps call this again on each physics step, which is how the panel changes place
// when guiState changes in the middle of a step.
void TutorialDuckAI::ShowPanel(PlayerController& hub, bool on) {
  SetActive(hub.referenceToTutorial_DuckPhrases, on);
  // Under the catch card while it shows (its keep and release buttons are hidden in the
  // tutorial), at the top of the screen otherwise.
  SetAnchoredPosition(
      hub.referenceToTutorial_DuckPhrases,
      hub.guiState == guiStates::CaughtFishScreen ? kPanelUnderTheCard : kPanelAtTop);
}

// Called once per physics step while a line is up. The cursor is advanced in FixedUpdate without
// regard to the text's length, so it is cut back to the length here; that also ends the chatter,
// which sounds while the cursor is below the length.
void TutorialDuckAI::Talk(PlayerController& hub, const std::string& text) {
  const std::string& t = remarkCounter > 0 ? remarkText : text;
  // Kept for SkipDialog, which needs the length of what is really on the panel, be it a remark or
  // the step's own line.
  typing_ = t;
  const int length = Letters(t);
  if (dialogCurrentLetter > length) dialogCurrentLetter = length;
  SetText(hub.referenceToTutorial_DuckPhrasesText, FirstLetters(t, dialogCurrentLetter));
  PlayDuckDialogSFX(length);
}

void TutorialDuckAI::PlayDuckDialogSFX(int length) {
  PlayerController* hub = PlayerControllerReference.get();
  if (dialogCurrentLetter < length && hub)
    if (AudioScript* a = hub->audio()) a->PlaySFX("DuckDialog", transform().position(), 0.25f);
  duckIconAnimationCounter += 1;
  // The counter starts at 0, outside the talking loop, so it is lifted to 3 first. From there the
  // portrait changes on every seventh call and runs 3, 4, 5, 3; it goes on moving after the text
  // is whole.
  if (duckIconAnimationFrame < 3) duckIconAnimationFrame = 3;
  if (duckIconAnimationCounter > 6) {
    duckIconAnimationCounter = 0;
    duckIconAnimationFrame = duckIconAnimationFrame >= 5 ? 3 : duckIconAnimationFrame + 1;
  }
  SetImage(referenceToDuckImage, duckIconSprites, static_cast<size_t>(duckIconAnimationFrame));
}

void TutorialDuckAI::SkipDialog() {
  // Only moves the cursor to the end; the next Talk then writes the full text.
  dialogCurrentLetter = Letters(typing_);
}

void TutorialDuckAI::Remark(const std::string& text) {
  // Without this, a player repeating the same mistake would restart the typing each time and the
  // remark might not get finished. A different remark does replace the one showing.
  if (remarkCounter > 0 && remarkText == text) return;  // already saying it
  remarkText = text;
  remarkCounter = remarkSteps;
  ResetTypewriter();
  if (PlayerController* hub = PlayerControllerReference.get()) ShowPanel(*hub, true);
  Quack("Quack10", 0.3f);
}

// dx gives the direction (-1 left, 1 right) and factor scales movementSpeed. This sets a velocity
// that outlasts the call, so a step in which the duck should be still has to call Stand.
void TutorialDuckAI::Walk(float dx, float factor) {
  if (qe::Rigidbody2D* b = rb.get())
    b->SetVelocity(qe::Vec2{dx, 0} * (movementSpeed * factor * qe::Time::kFixedDeltaTime));
}

void TutorialDuckAI::Stand() {
  if (qe::Rigidbody2D* b = rb.get()) b->SetVelocity({0, 0});
}

void TutorialDuckAI::SetMirrored(bool mirrored) {
  if (auto* r = gameObject().GetComponentInChildren<qe::SpriteRenderer>()) r->flipX = mirrored;
}

void TutorialDuckAI::Quack(const std::string& name, float volume) {
  if (PlayerController* hub = PlayerControllerReference.get())
    if (AudioScript* a = hub->audio()) a->PlaySFX(name, transform().position(), volume);
}

// Frames 0 to 3 stand for 26 steps each and the release, frame 4, for 51, which makes a loop of 4
// * 26 + 51 = 155 steps. The pictures are touched only when the frame changes.
void TutorialDuckAI::SwipeAnimationStep() {
  swipingAnimationCounter += 1;
  if (swipingAnimationFrame == 4) {
    if (swipingAnimationCounter > 50) {
      swipingAnimationCounter = 0;
      swipingAnimationFrame = 0;
      ShowSwipeFrame();
    }
  } else if (swipingAnimationCounter > 25) {
    swipingAnimationCounter = 0;
    swipingAnimationFrame += 1;
    ShowSwipeFrame();
  }
}

void TutorialDuckAI::ShowSwipeFrame() {
  const int frame = std::clamp(swipingAnimationFrame, 0, 4);
  SetImage(referenceToSwipingAnimationImage, swipingAnimationSprites, static_cast<size_t>(frame));
  const PlayerController* hub = PlayerControllerReference.get();
  const int facing = hub ? hub->facingDirection : facingDirections::Left;
  // facing indexes kForward, so a value outside the four directions leaves the hand and track
  // where they are.
  if (facing < 0 || facing > 3) return;
  // The frames are rest, back, forward, back and the release, in canvas units along the way
  // the angler faces: a back stroke runs away from the water, a forward one toward it.
  constexpr float kAlongFacing[5] = {0, -45, 35, -45, 45};
  constexpr qe::Vec2 kForward[4] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}};
  // Facing left, frame 1 gives {-1, 0} * -45 = {45, 0}, to the right and away from the water, and
  // frame 2 gives {-35, 0}, toward it.
  SetAnchoredPosition(referenceToSwipingAnimationImage, kForward[facing] * kAlongFacing[frame]);
  SetImage(referenceToSwipingTrackImage, swipingTrackSprites, static_cast<size_t>(facing));
}

// Says the first fight text, waits until it has stood whole for more than fightTextPause steps,
// then goes over to the second and stays there. The caller sets fightText and fightTextShownFor to
// 0 on entering the step.
void TutorialDuckAI::TeachTheFight(PlayerController& hub) {
  const std::string& first = hub.isMobile ? dialogTextFight1 : pcdialogTextFight1;
  const std::string& second = hub.isMobile ? dialogTextFight2 : pcdialogTextFight2;
  ShowPanel(hub, true);
  if (fightText == 0) {
    Talk(hub, first);
    // The cursor is shared with remarks, so while one shows it says nothing about how much of the
    // first text has been typed. The && order matters: the pause counter grows only on steps where
    // both earlier tests hold.
    if (remarkCounter == 0 && dialogCurrentLetter >= Letters(first) &&
        ++fightTextShownFor > fightTextPause) {
      fightText = 1;
      ResetTypewriter();
      Quack("Quack11", 0.3f);
    }
  }
  // Not an else: on the step of the change the second text starts at once, from an empty panel
  // since the cursor was just reset.
  if (fightText == 1) Talk(hub, second);
}

void TutorialDuckAI::FixedUpdate() {
  PlayerController* hubPtr = PlayerControllerReference.get();
  if (!hubPtr) return;
  PlayerController& hub = *hubPtr;
  // The typewriter: a letter every second step.
  dialogCounter += 1;
  if (dialogCounter > 1) {
    dialogCounter = 0;
    dialogCurrentLetter += 1;
  }
  // When a remark runs out the cursor is reset, so the step's own line is typed again from its
  // first letter.
  if (remarkCounter > 0 && --remarkCounter == 0) ResetTypewriter();

  auto holdAngler = [&] {
    if (qe::Rigidbody2D* b = hub.rb.get()) b->SetVelocity({0, 0});
  };
  // Common exit of a step. It clears the typewriter and drops a running remark, so the next step's
  // line starts from nothing and is not hidden by a word about the old step. Pass nullptr for a
  // silent change; volume is then unused.
  auto moveOn = [&](int to, const char* quack, float volume) {
    hub.ChangeTutorialState(to);
    if (quack) Quack(quack, volume);
    ResetTypewriter();
    remarkCounter = 0;
  };
  // A short netting clip can pass the netting state between two steps; what follows it
  // counts as netted too.
  const bool netted = hub.fishingState == fs::Netting8 ||
                      hub.fishingState == fs::DelayAfterNetting9 ||
                      hub.fishingState == fs::CaughtFishScreen;
  // Read once, before the branches: a step chosen by moveOn is first acted on in the next physics
  // step.
  const int state = hub.tutorialState;

  if (state == ts::StartTutorial) {
    hub.completedTutorial = true;
    hub.duckHasQuacked = false;
    SetMirrored(false);
    ShowPanel(hub, false);
    SetText(hub.referenceToTutorial_DuckPhrasesText, "");
    Walk(-1, 2.5f);
    holdAngler();
    aiState = 1;
    SetActive(hub.referenceQuitTutorialButton, true);
    if (x() <= kPostOnShore) moveOn(ts::StartTutorial2, nullptr, 0);
  } else if (state == ts::StartTutorial2) {
    // The flag, cleared in StartTutorial, keeps the greeting to one quack although this branch
    // runs on every step.
    if (!hub.duckHasQuacked) {
      Quack("Quack", 0.15f);
      hub.duckHasQuacked = true;
    }
    ShowPanel(hub, true);
    Talk(hub, Text(hub, 1));
    aiState = 2;
    Stand();
    hub.overlayWASDCounter += 1;
    if (hub.overlayWASDCounter > 25) {
      hub.overlayWASDCounter = 0;
      hub.overlayWASDFrame = hub.overlayWASDFrame == 0 ? 1 : 0;
    }
    SetImage(hub.overlayWASDImage, hub.pcMovementOverlaySprites,
             static_cast<size_t>(hub.overlayWASDFrame));
    // The arrows' pictures follow the two WASD ones in the same list, hence + 2: WASD frame 1 goes
    // with arrow picture 3. The pair flips every 26 steps.
    SetImage(hub.overlayArrowsImage, hub.pcMovementOverlaySprites,
             static_cast<size_t>(hub.overlayWASDFrame + 2));
    const qe::Vec3 p = hub.transform().position();
    // Standing on the mark is not enough: the angler must also face left with degrees within 55 of
    // 180, that is from 125 to 235.
    if (p.x >= kMarkLeft && p.x <= kMarkRight && p.y >= kMarkBottom && p.y <= kMarkTop &&
        hub.facingDirection == facingDirections::Left && hub.degrees >= 125 && hub.degrees <= 235) {
      moveOn(ts::StartTutorial3, "Quack12", 0.3f);
      // Comes after the Stand above, so it takes effect as a small leftward nudge; the next step's
      // branch calls Stand and ends it.
      if (qe::Rigidbody2D* b = rb.get()) b->SetVelocity({-0.3f, 0});
      if (qe::Animator* a = hub.anim.get()) a->SetInteger("facingDirection", hub.facingDirection);
    }
  } else if (state == ts::StartTutorial3) {
    ShowPanel(hub, true);
    Talk(hub, Text(hub, 2));
    aiState = 2;
    Stand();
    holdAngler();
    // Set again on each step, so the angler cannot turn from the water before fishingState reaches
    // WaitingToCast1.
    hub.facingDirection = facingDirections::Left;
    if (hub.fishingState == fs::WaitingToCast1) moveOn(ts::StartTutorial4, "Quack11", 0.3f);
  } else if (state == ts::StartTutorial4) {
    ShowPanel(hub, true);
    Talk(hub, Text(hub, 3));
    aiState = 2;
    Stand();
    if (hub.fishingState == fs::WaitingToActuallyCast) {
      moveOn(ts::StartTutorial5, "Quack11", 0.3f);
      // The gesture starts from its rest frame and is drawn here, because SwipeAnimationStep draws
      // nothing until its first frame change 26 steps later.
      swipingAnimationCounter = 0;
      swipingAnimationFrame = 0;
      ShowSwipeFrame();
    }
  } else if (state == ts::StartTutorial5) {
    ShowPanel(hub, true);
    SwipeAnimationStep();
    Talk(hub, Text(hub, 4));
    aiState = 2;
    Stand();
    if (hub.fishingState == fs::WaitingToBite4)
      moveOn(ts::StartTutorialWalkOntoWater, "Quack2", 0.3f);
  } else if (state == ts::StartTutorialWalkOntoWater) {
    ShowPanel(hub, false);
    SetText(hub.referenceToTutorial_DuckPhrasesText, "");
    Walk(-1, 3);
    // The pose changes on the way: walking from the shore post down to x = 4.146, swimming from
    // there to the post at 2.996.
    aiState = x() < kWaterEdge ? 3 : 1;
    SetMirrored(false);
    if (x() <= kPostOnWater) moveOn(ts::StartTutorial6, "Quack", 0.3f);
  } else if (state == ts::StartTutorialSwimBackToShore) {
    ShowPanel(hub, false);
    SetText(hub.referenceToTutorial_DuckPhrasesText, "");
    Walk(1, 2.5f);
    aiState = 3;
    SetMirrored(true);
    // Leads back to StartTutorial4, so the player goes through the aim and the cast again.
    if (x() >= kPostBackOnShore) moveOn(ts::StartTutorial4, "Quack11", 0.3f);
  } else if (state == ts::StartTutorial6) {
    if (!hub.FishOnHook) {
      ShowPanel(hub, true);
      Talk(hub, Text(hub, 5));
    }
    Stand();
    SetMirrored(true);
    aiState = 4;
    // The three states are alternatives: whichever of them the fight is in when this step looks,
    // the hook is taken as set.
    if (hub.fishingState == fs::DefaultPose5 || hub.fishingState == fs::RodUp6 ||
        hub.fishingState == fs::RodDown7) {
      moveOn(ts::StartTutorial7, "Quack11", 0.4f);
      // Cleared on entry so that a second fight is explained from the first text again.
      fightText = 0;
      fightTextShownFor = 0;
    }
  } else if (state == ts::StartTutorial7) {
    // The fight is the one step a newcomer cannot guess: the duck tells how it works.
    TeachTheFight(hub);
    Stand();
    aiState = 4;
    if (netted) {
      moveOn(ts::StartTutorial8, nullptr, 0);
      SetActive(hub.referenceToTackleBar, true);
      SetActive(hub.referenceQuitTutorialButton, true);
    }
  } else if (state == ts::StartTutorial8) {
    ShowPanel(hub, true);
    SetText(hub.referenceToTutorial_DuckPhrasesText, "");
    Stand();
    aiState = 4;
    if (netted) {
      moveOn(ts::StartTutorial9, "Quack3", 0.45f);
      // StartTutorial9 and StartTutorial10 time themselves with this one counter, so it has to be
      // 0 on entering either.
      counter = 0;
    }
  } else if (state == ts::StartTutorial9) {
    ShowPanel(hub, true);
    Talk(hub, Text(hub, 7));
    Stand();
    counter += 1;
    aiState = 4;
    // The line stays up for 421 steps, counted from the start of its typing; skipping the typing
    // does not shorten this.
    if (counter > 420) {
      moveOn(ts::StartTutorial10, "Quack3", 0.45f);
      counter = 0;
    }
  } else if (state == ts::StartTutorial10) {
    ShowPanel(hub, true);
    Talk(hub, Text(hub, 8));
    Stand();
    counter += 1;
    aiState = 4;
    if (counter > 420) {
      hub.completedTutorial = true;
      // From here tutorialState matches no branch above, so the duck keeps its last velocity and
      // pose until a tutorial starts again.
      hub.ChangeTutorialState(ts::Nothing);
      hub.ChangeGUIState(guiStates::SelectMapScreen);
      hub.ChangeFishingState(fs::Nothing);
      hub.QuitTutorialDeleteFish();
      ResetTypewriter();
      counter = 0;
    }
  }
  // Sent on every step that has a hub, even with no tutorial running; the branches therefore need
  // only set aiState.
  if (qe::Animator* a = anim.get()) a->SetInteger("aiState", aiState);
}

// Built on the first call and kept for the program's life, so its address can be handed out, as
// RegisterTutorialDuck does. The strings are also the keys LoadDuck applies from the scene file,
// so renaming one breaks scenes that use it. The sprite lists appear here as names and are filled
// by LoadDuck.
const qe::TypeInfo& TutorialDuckAI::Type() {
  static const qe::TypeInfo info = [] {
    qe::TypeInfo t;
    t.name = "TutorialDuckAI";
    using D = TutorialDuckAI;
    qe::TypeBuilder<D>(t)
        .field("counter", &D::counter)
        .field("referenceToSwipingAnimationImage", &D::referenceToSwipingAnimationImage)
        .field("swipingAnimationCounter", &D::swipingAnimationCounter)
        .field("swipingAnimationFrame", &D::swipingAnimationFrame)
        .field("referenceToDuckImage", &D::referenceToDuckImage)
        .field("duckIconAnimationCounter", &D::duckIconAnimationCounter)
        .field("duckIconAnimationFrame", &D::duckIconAnimationFrame)
        .field("aiState", &D::aiState)
        .field("facingDirection", &D::facingDirection)
        .field("aiStateCounter", &D::aiStateCounter)
        .field("movingDirectionAngle", &D::movingDirectionAngle)
        .field("movementAngleV2", &D::movementAngleV2)
        .field("turningSpeed", &D::turningSpeed)
        .field("movementSpeed", &D::movementSpeed)
        .field("dialogCounter", &D::dialogCounter)
        .field("dialogCurrentLetter", &D::dialogCurrentLetter)
        .field("dialogText1", &D::dialogText1)
        .field("dialogText2", &D::dialogText2)
        .field("dialogText3", &D::dialogText3)
        .field("dialogText4", &D::dialogText4)
        .field("dialogText5", &D::dialogText5)
        .field("dialogText6", &D::dialogText6)
        .field("dialogText7", &D::dialogText7)
        .field("dialogText8", &D::dialogText8)
        .field("pcdialogText1", &D::pcdialogText1)
        .field("pcdialogText2", &D::pcdialogText2)
        .field("pcdialogText3", &D::pcdialogText3)
        .field("pcdialogText4", &D::pcdialogText4)
        .field("pcdialogText5", &D::pcdialogText5)
        .field("pcdialogText6", &D::pcdialogText6)
        .field("pcdialogText7", &D::pcdialogText7)
        .field("pcdialogText8", &D::pcdialogText8)
        .field("referenceToSwipingTrackImage", &D::referenceToSwipingTrackImage)
        .field("dialogTextFight1", &D::dialogTextFight1)
        .field("dialogTextFight2", &D::dialogTextFight2)
        .field("pcdialogTextFight1", &D::pcdialogTextFight1)
        .field("pcdialogTextFight2", &D::pcdialogTextFight2)
        .field("fightText", &D::fightText)
        .field("fightTextShownFor", &D::fightTextShownFor)
        .field("fightTextPause", &D::fightTextPause)
        .field("remarkText", &D::remarkText)
        .field("remarkCounter", &D::remarkCounter)
        .field("remarkSteps", &D::remarkSteps)
        .nameList("swipingAnimationSprites",
                  [](const D& d) { return qe::SpriteNames(d.swipingAnimationSprites); })
        .nameList("pcSwipingAnimationSprites",
                  [](const D& d) { return qe::SpriteNames(d.pcSwipingAnimationSprites); })
        .nameList("swipingTrackSprites",
                  [](const D& d) { return qe::SpriteNames(d.swipingTrackSprites); })
        .nameList("duckIconSprites", [](const D& d) { return qe::SpriteNames(d.duckIconSprites); })
        .method("SetTutorialDuckSpawnPosition", &D::SetTutorialDuckSpawnPosition)
        .method("PlayDuckDialogSFX", &D::PlayDuckDialogSFX)
        .method("SkipDialog", &D::SkipDialog)
        .method("Remark", &D::Remark);
    return t;
  }();
  return info;
}

}  // namespace game
