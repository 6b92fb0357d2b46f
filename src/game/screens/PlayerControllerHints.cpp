// The hint book and the tutorial slide show: which layout and buttons each page shows, the
// next links and the menu buttons, the way back through the menus, and the slides turned by
// buttons or held keys.
#include <algorithm>
#include <string>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "game/core/PlayerController.h"
#include "game/core/SceneRefs.h"

namespace game {

namespace {

using P = PlayerController;
using Ref = qe::ObjectRef P::*;

// One row of the page map: pages first..last show this layout (with this image, or none on
// the menus), the next button on the pages that have a next link, and the row's own buttons.
struct PageRow {
  // Both ends are inclusive.
  int first, last;
  Ref layout;
  Ref image;
  Ref next;
  // Slots a row does not fill are null, and GotoHintsPage skips them.
  Ref others[3];
};

// The ranges follow one another without gap or overlap from 0 to the largest int, so a page
// matches one row and only a negative page matches none. Page 35, for example, falls in 30..39.
// When a range is split or moved, its neighbours must be adjusted too, since RowOf takes the first
// match.
const PageRow kPageMap[] = {
    {0, 0, &P::referenceToHints_MainScreen, nullptr, nullptr, {}},
    {1, 1, &P::referenceToHints_FishingMenuScreen, nullptr, nullptr, {}},
    {2, 2, &P::referenceToHints_GameplayControlMenuScreen, nullptr, nullptr, {}},
    {3,
     9,
     &P::referenceToHints_DescriptionScreen,
     &P::referenceToHints_DescriptionImage,
     nullptr,
     {}},
    {10,
     19,
     &P::referenceToHints_DescriptionScreen2,
     &P::referenceToHints_DescriptionImage2,
     &P::referenceToCastingPagesNextButton,
     {}},
    {20,
     29,
     &P::referenceToHints_DescriptionScreenLocationGuide,
     &P::referenceToHints_DescriptionImageLocationGuide,
     nullptr,
     {}},
    {30,
     39,
     &P::referenceToHints_DescriptionScreenLocationGuide,
     &P::referenceToHints_DescriptionImageLocationGuide,
     &P::referenceToCastingPagesNextButtonLocationGuide,
     {}},
    {40,
     49,
     &P::referenceToHints_DescriptionScreenFishSpecies,
     &P::referenceToHints_DescriptionImageFishSpecies,
     &P::referenceToCastingPagesNextButtonFishSpecies,
     {}},
    {50,
     50,
     &P::referenceToHints_DescriptionScreenControls,
     &P::referenceToHints_DescriptionImageControls,
     nullptr,
     {&P::referenceToCastingPagesNextButtonIngameMenu,
      &P::referenceToCastingPagesNextButtonWorldMap,
      &P::referenceToCastingPagesNextButtonControlsToTitle1}},
    {51,
     59,
     &P::referenceToHints_DescriptionScreenControls,
     &P::referenceToHints_DescriptionImageControls,
     &P::referenceToCastingPagesNextButtonControls,
     {&P::referenceToCastingPagesNextButtonControlsToTitle2}},
    {60,
     60,
     &P::referenceToHints_DescriptionScreenCatchingFish,
     &P::referenceToHints_DescriptionImageCatchingFish,
     nullptr,
     {&P::referenceToCastingPagesNextButtonHookingFish,
      &P::referenceToCastingPagesNextButtonFightingFish,
      &P::referenceToCastingPagesNextButtonCatchingFishToTitle1}},
    {61,
     69,
     &P::referenceToHints_DescriptionScreenCatchingFish,
     &P::referenceToHints_DescriptionImageCatchingFish,
     nullptr,
     {&P::referenceToCastingPagesNextButtonCatchingFishToTitle2}},
    {70,
     2147483647,
     &P::referenceToHints_DescriptionScreen3,
     &P::referenceToHints_DescriptionImage3,
     nullptr,
     {}},
};

// Where each next button leads; it is shown exactly on these pages.
struct NextLink {
  // A page has at most one link out, because NextLinkOf stops at the first row whose from matches.
  int from, to;
};
// The links form short runs such as 11, 12, 13. Page 13 has no entry, so the run ends there and
// its next button stays hidden, although its row in kPageMap names one.
constexpr NextLink kNextLinks[] = {{11, 12}, {12, 13}, {30, 31}, {31, 32}, {32, 33}, {40, 41},
                                   {41, 42}, {42, 43}, {43, 44}, {51, 52}, {53, 54}, {57, 58}};

// Everything GotoHintsPage hides before showing a page.
constexpr Ref kAllPageObjects[] = {
    &P::referenceToHints_MainScreen,
    &P::referenceToHints_FishingMenuScreen,
    &P::referenceToHints_GameplayControlMenuScreen,
    &P::referenceToHints_DescriptionScreen,
    &P::referenceToHints_DescriptionScreen2,
    &P::referenceToHints_DescriptionScreen3,
    &P::referenceToHints_DescriptionScreenLocationGuide,
    &P::referenceToHints_DescriptionScreenFishSpecies,
    &P::referenceToHints_DescriptionScreenControls,
    &P::referenceToHints_DescriptionScreenCatchingFish,
    &P::referenceToCastingPagesNextButton,
    &P::referenceToCastingPagesNextButtonLocationGuide,
    &P::referenceToCastingPagesNextButtonFishSpecies,
    &P::referenceToCastingPagesNextButtonControls,
    &P::referenceToCastingPagesNextButtonIngameMenu,
    &P::referenceToCastingPagesNextButtonWorldMap,
    &P::referenceToCastingPagesNextButtonHookingFish,
    &P::referenceToCastingPagesNextButtonFightingFish,
    &P::referenceToCastingPagesNextButtonControlsToTitle1,
    &P::referenceToCastingPagesNextButtonControlsToTitle2,
    &P::referenceToCastingPagesNextButtonCatchingFishToTitle1,
    &P::referenceToCastingPagesNextButtonCatchingFishToTitle2,
};

// The pages that lead on to others; the way back runs through them.
bool IsMenuPage(int page) {
  // Pages 50 and 60 count as menus although they also show a picture, because their own buttons
  // lead to further pages.
  return page == 0 || page == 1 || page == 2 || page == 50 || page == 60;
}

// Having a row does not mean a page can be shown: GotoHintsPage still checks that a picture page
// has its picture.
const PageRow* RowOf(int page) {
  for (const PageRow& r : kPageMap)
    if (page >= r.first && page <= r.last) return &r;
  return nullptr;
}

// Null means the page ends its run. GotoHintsPage uses that to leave the next button hidden, and
// ClickOnNextCastingPage to ignore the click.
const NextLink* NextLinkOf(int page) {
  for (const NextLink& l : kNextLinks)
    if (l.from == page) return &l;
  return nullptr;
}

// Each layout holds one caption per page it shows, named by the page; only the page's own
// is shown.
constexpr const char* kCaptionPrefix = "Hint Caption ";
// The number after the prefix is the slide's zero-based index, so the captions run from 0 to 10.
constexpr const char* kSlideCaptionPrefix = "Slide Caption ";

// Children are picked by name: those starting with the prefix are switched, and any others under
// the holder are left alone. The whole name is compared, so asking for caption 1 does not also
// show caption 10. A missing holder or a dead child is skipped, and if no name matches, all the
// captions end up hidden.
void ShowCaption(qe::GameObject* holder, const char* prefix, int n) {
  if (!holder) return;
  const std::string mine = prefix + std::to_string(n);
  for (const qe::ObjectRef& c : holder->children()) {
    qe::GameObject* child = c.get();
    if (child && child->name().rfind(prefix, 0) == 0) child->SetActive(child->name() == mine);
  }
}

// Slides are numbered 0 to 10. Next and previous wrap on this count and not on the size of
// tutorialSpriteArray, so the two must be kept in step.
constexpr int kSlideCount = 11;
// A slide turns at most once per this many physics steps.
constexpr int kSlideDebounce = 12;

}  // namespace

// The one way to change page in the book. It checks the request first, then updates the trail
// while tempPageSaved still holds the page being left, and only then hides everything and shows
// the new page. Both refusals come before any change, so a refused request leaves trail, page and
// sound untouched.
void PlayerController::GotoHintsPage(int tempPage) {
  const PageRow* row = RowOf(tempPage);
  // A page the book has no row for, or a picture page without its picture, is refused and
  // the page shown stays as it is.
  if (!row) return;
  if (row->image && (tempPage < 0 || static_cast<size_t>(tempPage) >= hintsSprites.size() ||
                     !hintsSprites[static_cast<size_t>(tempPage)]))
    return;

  // The way back: a page opened from a menu page returns to it; reaching a menu page again
  // drops everything the trail held from it on.
  bool returning = false;
  // Example: going 0, 1, 11 builds the trail [0, 1]. Back to 1 finds it there and cuts the trail
  // to [0]; back to 0 then empties it. When the page is not on the trail, find gives end() and the
  // erase removes nothing.
  if (IsMenuPage(tempPage)) {
    auto it = std::find(hintsMenuTrail.begin(), hintsMenuTrail.end(), tempPage);
    returning = it != hintsMenuTrail.end();
    hintsMenuTrail.erase(it, hintsMenuTrail.end());
  }
  // Going back to a menu on the trail does not put the page left on it.
  if (!returning && guiState == guiStates::HintsScreen && IsMenuPage(tempPageSaved) &&
      tempPageSaved != tempPage &&
      std::find(hintsMenuTrail.begin(), hintsMenuTrail.end(), tempPageSaved) ==
          hintsMenuTrail.end())
    hintsMenuTrail.push_back(tempPageSaved);
  // Needed when the book is reopened: ChangeGUIState has already set HintsScreen, so a menu page
  // left in tempPageSaved from the last visit may just have been pushed. The main page is the root
  // and must start with an empty trail.
  if (tempPage == 0) hintsMenuTrail.clear();

  // The button handlers and HintsPageBack read this to know where they are, so it must change only
  // after the trail code above has used the old value.
  tempPageSaved = tempPage;
  // Everything is hidden first because rows share objects: 20..29 and 30..39 use the same layout,
  // but only the second has a next button, which would otherwise linger.
  for (Ref r : kAllPageObjects) SetActive(this->*r, false);
  SetActive(this->*(row->layout), true);
  ShowCaption((this->*(row->layout)).get(), kCaptionPrefix, tempPage);
  if (row->image) SetImage(this->*(row->image), hintsSprites[static_cast<size_t>(tempPage)]);
  // Both tests are needed. Page 10 lies in a row with a next button but has no link, so showing
  // the button there would offer a click that does nothing.
  if (row->next && NextLinkOf(tempPage)) SetActive(this->*(row->next), true);
  for (Ref r : row->others)
    if (r) SetActive(this->*r, true);
  PlayTurnPageSFX();
}

// The page shown decides the target, not the button pressed, so one handler can serve all the next
// buttons.
void PlayerController::ClickOnNextCastingPage() {
  if (const NextLink* l = NextLinkOf(tempPageSaved)) GotoHintsPage(l->to);
}

void PlayerController::ClickedOnInGameMenuHintsButton() {
  // Page 50 branches by device: 51 leads on to 52, and 53 to 54, so each kind of player reads its
  // own pair of pages. On any other page the click is ignored.
  if (tempPageSaved == 50) GotoHintsPage(isMobile ? 51 : 53);
}

void PlayerController::ClickedOnWorldMapMenuHintsButton() {
  // Starts the run 57, 58.
  if (tempPageSaved == 50) GotoHintsPage(57);
}

void PlayerController::ClickedOnHookingFishTipsHintsButton() {
  // Pages 61 and 62 have no next link; each is read on its own, and the way back from either is
  // page 60, which the trail picks up on leaving it.
  if (tempPageSaved == 60) GotoHintsPage(61);
}

void PlayerController::ClickedOnFightingFishTipsHintsButton() {
  if (tempPageSaved == 60) GotoHintsPage(62);
}

void PlayerController::PlayTurnPageSFX() {
  PlaySFXAtPlayer("Turn Page");
}

// One step back, used by the Escape key as well. Outside the book it does nothing, and from the
// main page it leaves for the title.
void PlayerController::HintsPageBack() {
  if (guiState != guiStates::HintsScreen) return;
  if (tempPageSaved == 0) {
    ChangeGUIState(guiStates::TitleScreen);
    return;
  }
  // A page opened without passing a menu (a page the trail does not know) goes to the main
  // page.
  int back = hintsMenuTrail.empty() ? 0 : hintsMenuTrail.back();
  // The trail is not popped here: GotoHintsPage finds the target on it and cuts it there. Popping
  // first would make the target look new, and the page being left could then be recorded as a way
  // back.
  GotoHintsPage(back);
}

// Buttons and held keys both come through here, so the delay test limits both. A call that comes
// too early changes nothing and makes no sound.
void PlayerController::NextTutorialSlide() {
  if (clickDelay < kSlideDebounce) return;
  // After slide 10 comes slide 0.
  currentTutorialSlideNumber =
      currentTutorialSlideNumber >= kSlideCount - 1 ? 0 : currentTutorialSlideNumber + 1;
  // The panel and the framed picture are separate images and are given the same slide number;
  // FillTutorialSlide reads the number just set, so it has to come after the change.
  SetImage(TutorialReference, tutorialSpriteArray, static_cast<size_t>(currentTutorialSlideNumber));
  FillTutorialSlide();
  // Restarts the wait. The Escape key tests the same counter, so turning a slide also holds Escape
  // off for a while.
  clickDelay = 0;
  PlayGUIClickSound();
}

void PlayerController::PreviousTutorialSlide() {
  if (clickDelay < kSlideDebounce) return;
  // Before slide 0 comes slide 10.
  currentTutorialSlideNumber =
      currentTutorialSlideNumber <= 0 ? kSlideCount - 1 : currentTutorialSlideNumber - 1;
  SetImage(TutorialReference, tutorialSpriteArray, static_cast<size_t>(currentTutorialSlideNumber));
  FillTutorialSlide();
  clickDelay = 0;
  PlayGUIClickSound();
}

// Draws whatever currentTutorialSlideNumber says and changes no state, so ChangeGUIState can also
// call it to show slide 0 when the show opens.
void PlayerController::FillTutorialSlide() {
  SetImage(referenceToTutorialSlidePicture, tutorialSpriteArray,
           static_cast<size_t>(currentTutorialSlideNumber));
  ShowCaption(referenceToTutorialSlideCaptions.get(), kSlideCaptionPrefix,
              currentTutorialSlideNumber);
}

// Reads held keys, so holding one turns slides at the pace set by kSlideDebounce. Right or D wins
// when both directions are down. It does not look at guiState itself: whether the slide show is up
// is for the caller to settle.
void PlayerController::TutorialSlideKeysStep() {
  const qe::Input& in = engine().input();
  if (in.GetKey(qe::Key::Right) || in.GetKey(qe::Key::D))
    NextTutorialSlide();
  else if (in.GetKey(qe::Key::Left) || in.GetKey(qe::Key::A))
    PreviousTutorialSlide();
}

// Called from RegisterScreensFields. The menu trail is not registered: it is working state that
// GotoHintsPage builds up as the player moves.
void RegisterHintsFields(qe::TypeBuilder<PlayerController>& b) {
  b.field("tempPageSaved", &P::tempPageSaved)
      .field("referenceToHints_MainScreen", &P::referenceToHints_MainScreen)
      .field("referenceToHints_FishingMenuScreen", &P::referenceToHints_FishingMenuScreen)
      .field("referenceToHints_GameplayControlMenuScreen",
             &P::referenceToHints_GameplayControlMenuScreen)
      .field("referenceToHints_DescriptionScreen", &P::referenceToHints_DescriptionScreen)
      .field("referenceToHints_DescriptionScreen2", &P::referenceToHints_DescriptionScreen2)
      .field("referenceToHints_DescriptionScreen3", &P::referenceToHints_DescriptionScreen3)
      .field("referenceToHints_DescriptionScreenLocationGuide",
             &P::referenceToHints_DescriptionScreenLocationGuide)
      .field("referenceToHints_DescriptionScreenFishSpecies",
             &P::referenceToHints_DescriptionScreenFishSpecies)
      .field("referenceToHints_DescriptionScreenControls",
             &P::referenceToHints_DescriptionScreenControls)
      .field("referenceToHints_DescriptionScreenCatchingFish",
             &P::referenceToHints_DescriptionScreenCatchingFish)
      .field("referenceToHints_DescriptionImage", &P::referenceToHints_DescriptionImage)
      .field("referenceToHints_DescriptionImage2", &P::referenceToHints_DescriptionImage2)
      .field("referenceToHints_DescriptionImage3", &P::referenceToHints_DescriptionImage3)
      .field("referenceToHints_DescriptionImageLocationGuide",
             &P::referenceToHints_DescriptionImageLocationGuide)
      .field("referenceToHints_DescriptionImageFishSpecies",
             &P::referenceToHints_DescriptionImageFishSpecies)
      .field("referenceToHints_DescriptionImageControls",
             &P::referenceToHints_DescriptionImageControls)
      .field("referenceToHints_DescriptionImageCatchingFish",
             &P::referenceToHints_DescriptionImageCatchingFish)
      .field("referenceToCastingPagesNextButton", &P::referenceToCastingPagesNextButton)
      .field("referenceToCastingPagesNextButtonLocationGuide",
             &P::referenceToCastingPagesNextButtonLocationGuide)
      .field("referenceToCastingPagesNextButtonFishSpecies",
             &P::referenceToCastingPagesNextButtonFishSpecies)
      .field("referenceToCastingPagesNextButtonControls",
             &P::referenceToCastingPagesNextButtonControls)
      .field("referenceToCastingPagesNextButtonIngameMenu",
             &P::referenceToCastingPagesNextButtonIngameMenu)
      .field("referenceToCastingPagesNextButtonWorldMap",
             &P::referenceToCastingPagesNextButtonWorldMap)
      .field("referenceToCastingPagesNextButtonHookingFish",
             &P::referenceToCastingPagesNextButtonHookingFish)
      .field("referenceToCastingPagesNextButtonFightingFish",
             &P::referenceToCastingPagesNextButtonFightingFish)
      .field("referenceToCastingPagesNextButtonControlsToTitle1",
             &P::referenceToCastingPagesNextButtonControlsToTitle1)
      .field("referenceToCastingPagesNextButtonControlsToTitle2",
             &P::referenceToCastingPagesNextButtonControlsToTitle2)
      .field("referenceToCastingPagesNextButtonCatchingFishToTitle1",
             &P::referenceToCastingPagesNextButtonCatchingFishToTitle1)
      .field("referenceToCastingPagesNextButtonCatchingFishToTitle2",
             &P::referenceToCastingPagesNextButtonCatchingFishToTitle2)
      .field("referenceToTutorialSlidePicture", &P::referenceToTutorialSlidePicture)
      .field("referenceToTutorialSlideCaptions", &P::referenceToTutorialSlideCaptions);
  // FillTutorialSlide and TutorialSlideKeysStep are not in this table; a name has to be added here
  // before it can be looked up like the others.
  b.method("GotoHintsPage", &P::GotoHintsPage)
      .method("ClickOnNextCastingPage", &P::ClickOnNextCastingPage)
      .method("ClickedOnInGameMenuHintsButton", &P::ClickedOnInGameMenuHintsButton)
      .method("ClickedOnWorldMapMenuHintsButton", &P::ClickedOnWorldMapMenuHintsButton)
      .method("ClickedOnHookingFishTipsHintsButton", &P::ClickedOnHookingFishTipsHintsButton)
      .method("ClickedOnFightingFishTipsHintsButton", &P::ClickedOnFightingFishTipsHintsButton)
      .method("PlayTurnPageSFX", &P::PlayTurnPageSFX)
      .method("HintsPageBack", &P::HintsPageBack)
      .method("NextTutorialSlide", &P::NextTutorialSlide)
      .method("PreviousTutorialSlide", &P::PreviousTutorialSlide);
  // Sprite lists go through their own registration call and not through the builder.
  RegisterHubSpriteList("hintsSprites", &P::hintsSprites);
}

}  // namespace game
