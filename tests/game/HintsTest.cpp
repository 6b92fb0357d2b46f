// The hint book and the tutorial slide show in the whole game: what each page shows, the next
// links, the menu buttons, the page sound, refused pages, the way back, and the slides turned
// by buttons and held keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "engine/input/Input.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UISystem.h"
#include "game/screens/HintsFields.h"

namespace {

using game::PlayerController;
using P = PlayerController;
using Ref = qe::ObjectRef P::*;
namespace gs = game::guiStates;

// A clickDelay of 100 is well past the 12 steps that the slide test shows a turn needs, so a first
// press is not ignored.
struct Hints : gametest::BuiltGame {
  Hints() : BuiltGame(5) {
    hub->completedTutorial = true;
    hub->clickDelay = 100;
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine->StepOnce();
  }
  // Counts one name but empties the whole request list, so asking for one sound also discards the
  // others. Tests call it without using the result to start counting from zero.
  int Sounds(const std::string& name) {
    int n = 0;
    for (const qe::SoundRequest& r : engine->soundRequests().Take()) n += r.name == name;
    return n;
  }
  int TurnPageSounds() { return Sounds("Turn Page"); }
  // False for an empty reference and also when a parent is hidden, so a button counts as shown
  // only if its layout is shown too.
  bool Shown(Ref r) const { return (hub->*r) && (hub->*r)->activeInHierarchy(); }
  // Follows the reference and the image without checking them, so a menu page, whose image is null
  // in PageCase, must not be passed in.
  qe::SpritePtr Picture(Ref r) const { return (hub->*r)->GetComponent<qe::UIImage>()->sprite; }
  qe::SpritePtr SlidePicture() const {
    return hub->referenceToTutorialSlidePicture->GetComponent<qe::UIImage>()->sprite;
  }
  // Entering the book opens the main page and plays one page sound, which is discarded here so
  // that tests count only their own page changes.
  void OpenBook() {
    hub->ChangeGUIState(gs::HintsScreen);
    engine->soundRequests().Take();
  }
  // One full press: the delay is refilled first so that the key is accepted, and the release gets
  // its own step so that the next call counts as a new press.
  void PressEscape() {
    hub->clickDelay = 100;
    engine->input().KeyEvent(qe::Key::Escape, true);
    Steps(1);
    engine->input().KeyEvent(qe::Key::Escape, false);
    Steps(1);
  }
};

// The page test compares this whole list with the one expected layout, so a layout missing from it
// would never be noticed when wrongly left open.
const Ref kLayouts[] = {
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
};
// Checked in full on each page in the same way, so a new page button must be added here for a
// stray one to be caught.
const Ref kButtons[] = {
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

struct PageCase {
  int page;
  Ref layout;
  Ref image;                 // null on the menus
  std::vector<Ref> buttons;  // every page button shown
};

TEST(Hints, EachPageShowsItsLayoutPictureAndButtonsOnly) {
  Hints g;
  g.OpenBook();
  const Ref ctl2 = &P::referenceToCastingPagesNextButtonControlsToTitle2;
  // The last pages of a chain, such as 13, 33, 44, 54 and 58, list no next button, while the pages
  // before them do: 53 shows it and 54 does not.
  const PageCase cases[] = {
      {0, &P::referenceToHints_MainScreen, nullptr, {}},
      {1, &P::referenceToHints_FishingMenuScreen, nullptr, {}},
      {2, &P::referenceToHints_GameplayControlMenuScreen, nullptr, {}},
      {4, &P::referenceToHints_DescriptionScreen, &P::referenceToHints_DescriptionImage, {}},
      {11,
       &P::referenceToHints_DescriptionScreen2,
       &P::referenceToHints_DescriptionImage2,
       {&P::referenceToCastingPagesNextButton}},
      {13, &P::referenceToHints_DescriptionScreen2, &P::referenceToHints_DescriptionImage2, {}},
      {21,
       &P::referenceToHints_DescriptionScreenLocationGuide,
       &P::referenceToHints_DescriptionImageLocationGuide,
       {}},
      {32,
       &P::referenceToHints_DescriptionScreenLocationGuide,
       &P::referenceToHints_DescriptionImageLocationGuide,
       {&P::referenceToCastingPagesNextButtonLocationGuide}},
      {33,
       &P::referenceToHints_DescriptionScreenLocationGuide,
       &P::referenceToHints_DescriptionImageLocationGuide,
       {}},
      {43,
       &P::referenceToHints_DescriptionScreenFishSpecies,
       &P::referenceToHints_DescriptionImageFishSpecies,
       {&P::referenceToCastingPagesNextButtonFishSpecies}},
      {44,
       &P::referenceToHints_DescriptionScreenFishSpecies,
       &P::referenceToHints_DescriptionImageFishSpecies,
       {}},
      {50,
       &P::referenceToHints_DescriptionScreenControls,
       &P::referenceToHints_DescriptionImageControls,
       {&P::referenceToCastingPagesNextButtonIngameMenu,
        &P::referenceToCastingPagesNextButtonWorldMap,
        &P::referenceToCastingPagesNextButtonControlsToTitle1}},
      {53,
       &P::referenceToHints_DescriptionScreenControls,
       &P::referenceToHints_DescriptionImageControls,
       {&P::referenceToCastingPagesNextButtonControls, ctl2}},
      {54,
       &P::referenceToHints_DescriptionScreenControls,
       &P::referenceToHints_DescriptionImageControls,
       {ctl2}},
      {57,
       &P::referenceToHints_DescriptionScreenControls,
       &P::referenceToHints_DescriptionImageControls,
       {&P::referenceToCastingPagesNextButtonControls, ctl2}},
      {58,
       &P::referenceToHints_DescriptionScreenControls,
       &P::referenceToHints_DescriptionImageControls,
       {ctl2}},
      {60,
       &P::referenceToHints_DescriptionScreenCatchingFish,
       &P::referenceToHints_DescriptionImageCatchingFish,
       {&P::referenceToCastingPagesNextButtonHookingFish,
        &P::referenceToCastingPagesNextButtonFightingFish,
        &P::referenceToCastingPagesNextButtonCatchingFishToTitle1}},
      {62,
       &P::referenceToHints_DescriptionScreenCatchingFish,
       &P::referenceToHints_DescriptionImageCatchingFish,
       {&P::referenceToCastingPagesNextButtonCatchingFishToTitle2}},
  };
  // The cases run in one open book without a reset, so each page also proves that the previous
  // page's layout and buttons were taken down.
  for (const PageCase& c : cases) {
    g.hub->GotoHintsPage(c.page);
    EXPECT_EQ(g.hub->tempPageSaved, c.page);
    for (Ref l : kLayouts) EXPECT_EQ(g.Shown(l), l == c.layout) << "page " << c.page;
    for (Ref b : kButtons) {
      // Buttons not listed for the page must be hidden, so an empty list means that none of them
      // may show.
      bool want = std::find(c.buttons.begin(), c.buttons.end(), b) != c.buttons.end();
      EXPECT_EQ(g.Shown(b), want) << "page " << c.page << ": " << (g.hub->*b)->name();
    }
    if (c.image) {
      // The page number is the index into the picture list, so page 11 shows hintsSprites[11].
      // Inserting a picture would shift the pages after it.
      EXPECT_EQ(g.Picture(c.image), g.hub->hintsSprites[static_cast<size_t>(c.page)]) << c.page;
      // Catches a page whose slot holds only the filler picture, which the index check above would
      // accept.
      EXPECT_NE(g.Picture(c.image)->ref, "art/ui/hints.pxl#hint_unused") << c.page;
    }
  }
}

TEST(Hints, PagesFromSeventyOnUseTheThirdLayout) {
  Hints g;
  g.OpenBook();
  // A size of 72 makes 71 the last valid index, and any added slots repeat picture 3. A page
  // beyond the end of the list would be refused before its layout was chosen.
  g.hub->hintsSprites.resize(72, g.hub->hintsSprites[3]);
  g.hub->GotoHintsPage(71);
  EXPECT_EQ(g.hub->tempPageSaved, 71);
  EXPECT_TRUE(g.Shown(&P::referenceToHints_DescriptionScreen3));
}

TEST(Hints, TheNextButtonFollowsItsLinksAndStopsAtTheLastPage) {
  Hints g;
  g.OpenBook();
  // Each chain is the sequence of pages reached by pressing next from its first page. The chains
  // from 51 and 53 are the phone and desktop versions of the in-game menu pages.
  const std::vector<std::vector<int>> chains = {
      {11, 12, 13}, {30, 31, 32, 33}, {40, 41, 42, 43, 44}, {51, 52}, {53, 54}, {57, 58}};
  for (const auto& chain : chains) {
    g.hub->GotoHintsPage(chain.front());
    // Starts at 1 because the first page of the chain was opened directly above.
    for (size_t i = 1; i < chain.size(); ++i) {
      g.hub->ClickOnNextCastingPage();
      EXPECT_EQ(g.hub->tempPageSaved, chain[i]);
    }
    // Clears the sounds of the valid turns, so the zero below speaks only for the refused click.
    g.TurnPageSounds();
    g.hub->ClickOnNextCastingPage();  // the last page of a chain has no next page
    EXPECT_EQ(g.hub->tempPageSaved, chain.back());
    EXPECT_EQ(g.TurnPageSounds(), 0);
  }
}

TEST(Hints, MenuButtonsActOnlyOnTheirOwnPage) {
  struct Case {
    // A pointer to a member function, so one loop can press different buttons; the call needs
    // parentheses around the hub and pointer expression.
    void (PlayerController::*button)();
    int onPage;
    bool phone;
    int leadsTo;
  };
  // The phone flag can change the target: the same in-game menu button on page 50 leads to 51 on a
  // phone and to 53 otherwise.
  const Case cases[] = {
      {&P::ClickedOnInGameMenuHintsButton, 50, true, 51},
      {&P::ClickedOnInGameMenuHintsButton, 50, false, 53},
      {&P::ClickedOnWorldMapMenuHintsButton, 50, false, 57},
      {&P::ClickedOnHookingFishTipsHintsButton, 60, false, 61},
      {&P::ClickedOnFightingFishTipsHintsButton, 60, true, 62},
  };
  Hints g;
  g.OpenBook();
  for (const Case& c : cases) {
    g.hub->isMobile = c.phone;
    // Elsewhere, the other menu page included, the button does nothing.
    for (int elsewhere : {0, 51, c.onPage == 50 ? 60 : 50}) {
      // Three wrong pages are tried: 0, 51 and the other menu page. A button belonging to page 50
      // is thus also pressed on page 60, and one belonging to 60 on page 50.
      g.hub->GotoHintsPage(elsewhere);
      // Opening the wrong page makes a sound of its own, which must go before the button's silence
      // can be checked.
      g.TurnPageSounds();
      (g.hub->*c.button)();
      EXPECT_EQ(g.hub->tempPageSaved, elsewhere);
      EXPECT_EQ(g.TurnPageSounds(), 0);
    }
    g.hub->GotoHintsPage(c.onPage);
    (g.hub->*c.button)();
    EXPECT_EQ(g.hub->tempPageSaved, c.leadsTo) << "phone " << c.phone;
  }
}

TEST(Hints, EveryPageChangePlaysTurnPageOnce) {
  Hints g;
  // Enters directly and not through OpenBook, which would discard the very sound counted next.
  g.hub->ChangeGUIState(gs::HintsScreen);
  EXPECT_EQ(g.TurnPageSounds(), 1);  // the main page on entry
  // The second 0 asks for the page already open, which still plays the sound once.
  for (int page : {1, 11, 1, 0, 0}) {
    g.hub->GotoHintsPage(page);
    EXPECT_EQ(g.TurnPageSounds(), 1) << "page " << page;
  }
  g.hub->GotoHintsPage(11);
  g.TurnPageSounds();
  g.hub->ClickOnNextCastingPage();
  EXPECT_EQ(g.TurnPageSounds(), 1);
}

TEST(Hints, ABadPageLeavesTheBookAsItWas) {
  Hints g;
  g.OpenBook();
  // Page 12 shows a layout and a next button, so the loop can tell whether a refused page
  // disturbed either of them.
  g.hub->GotoHintsPage(12);
  g.TurnPageSounds();
  // The list's size is the first index past its end, so it tests the exact upper bound; the cast
  // lets it share a list with the negative pages.
  const int pictures = static_cast<int>(g.hub->hintsSprites.size());
  for (int bad : {-1, -50, pictures, 75, 1000}) {
    g.hub->GotoHintsPage(bad);
    EXPECT_EQ(g.hub->tempPageSaved, 12) << bad;
    EXPECT_TRUE(g.Shown(&P::referenceToHints_DescriptionScreen2)) << bad;
    EXPECT_TRUE(g.Shown(&P::referenceToCastingPagesNextButton)) << bad;
    EXPECT_EQ(g.TurnPageSounds(), 0) << bad;
  }
  // A picture list cut short refuses the pages it no longer covers; menus still open.
  g.hub->hintsSprites.resize(20);
  // Twenty pictures cover indexes 0 to 19, so 44 is refused and page 12 stays current.
  g.hub->GotoHintsPage(44);
  EXPECT_EQ(g.hub->tempPageSaved, 12);
  g.hub->GotoHintsPage(2);
  EXPECT_EQ(g.hub->tempPageSaved, 2);
}

TEST(Hints, BackAndEscapeReturnThroughTheMenusToTheTitle) {
  Hints g;
  // Fixes the desktop links, because the in-game menu button pressed later must lead to 53 and not
  // to 51.
  g.hub->isMobile = false;
  g.OpenBook();
  g.hub->GotoHintsPage(1);
  g.hub->GotoHintsPage(60);
  g.hub->ClickedOnFightingFishTipsHintsButton();
  ASSERT_EQ(g.hub->tempPageSaved, 62);
  // Escape climbs one menu at a time: from 62 to its menu 60, then to 1, then to the main page 0,
  // with the book still open throughout.
  for (int expected : {60, 1, 0}) {
    g.PressEscape();
    EXPECT_EQ(g.hub->tempPageSaved, expected);
    EXPECT_EQ(g.hub->guiState, gs::HintsScreen);
  }
  // On the main page there is nothing further back, so this fourth press leaves the book.
  g.PressEscape();
  EXPECT_EQ(g.hub->guiState, gs::TitleScreen);

  // The return buttons go back the same way; a page reached through next buttons returns to
  // the menu its chain started from.
  g.OpenBook();
  g.hub->GotoHintsPage(2);
  g.hub->GotoHintsPage(50);
  g.hub->ClickedOnInGameMenuHintsButton();
  g.hub->ClickOnNextCastingPage();
  ASSERT_EQ(g.hub->tempPageSaved, 54);
  // The way here was 50, 53, 54, yet one return goes straight to 50: pages passed with the next
  // button are not retraced.
  EXPECT_TRUE(g.engine->ui().ClickButton("Hints Controls Page Return Button"));
  EXPECT_EQ(g.hub->tempPageSaved, 50);
  EXPECT_TRUE(g.engine->ui().ClickButton("Hints Controls Return Button"));
  EXPECT_EQ(g.hub->tempPageSaved, 2);
  EXPECT_TRUE(g.engine->ui().ClickButton("Hints Gameplay Menu Back Button"));
  EXPECT_EQ(g.hub->tempPageSaved, 0);
  EXPECT_TRUE(g.engine->ui().ClickButton("Hints Main Page Back Button"));
  EXPECT_EQ(g.hub->guiState, gs::TitleScreen);
}

TEST(Hints, SlidesWrapBothWaysAndTurnOncePerTwelveSteps) {
  Hints g;
  g.hub->ChangeGUIState(gs::TutorialScreen);
  ASSERT_EQ(g.hub->tutorialSpriteArray.size(), 11u);
  EXPECT_EQ(g.SlidePicture(), g.hub->tutorialSpriteArray[0]);
  // Discards the sounds so far, so that the counts below belong to single clicks.
  g.Sounds("Click Interface");

  // Twelve is the smallest delay that lets a slide turn; the value 11 further down checks the
  // other side of that limit.
  g.hub->clickDelay = 12;
  // Going back from slide 0 wraps to 10, the last index of the eleven slides.
  g.hub->PreviousTutorialSlide();
  EXPECT_EQ(g.hub->currentTutorialSlideNumber, 10);
  EXPECT_EQ(g.SlidePicture(), g.hub->tutorialSpriteArray[10]);
  EXPECT_EQ(g.Sounds("Click Interface"), 1);
  // A second click within 12 steps turns nothing and makes no sound.
  g.hub->clickDelay = 11;
  g.hub->NextTutorialSlide();
  EXPECT_EQ(g.hub->currentTutorialSlideNumber, 10);
  EXPECT_EQ(g.Sounds("Click Interface"), 0);
  g.hub->clickDelay = 12;
  g.hub->NextTutorialSlide();
  EXPECT_EQ(g.hub->currentTutorialSlideNumber, 0);
  EXPECT_EQ(g.SlidePicture(), g.hub->tutorialSpriteArray[0]);

  // Held keys: Right or D forwards, Left or A back, one slide per 12 steps.
  struct KeyCase {
    qe::Key key;
    int perTurn;
  };
  for (KeyCase k : {KeyCase{qe::Key::Right, 1}, KeyCase{qe::Key::D, 1}, KeyCase{qe::Key::Left, -1},
                    KeyCase{qe::Key::A, -1}}) {
    // Starting at 5 keeps three turns in either direction, to 8 or to 2, clear of the wrap at the
    // ends.
    g.hub->currentTutorialSlideNumber = 5;
    // With the delay already past 12, the first held step turns a slide at once.
    g.hub->clickDelay = 100;
    g.engine->input().KeyEvent(k.key, true);
    g.Steps(36);  // turns on the first step, then 12 and 24 steps later
    // Released after step 36, because the turns fall on steps 1, 13 and 25 and a key still held on
    // step 37 would make a fourth.
    g.engine->input().KeyEvent(k.key, false);
    g.Steps(1);
    const int want = 5 + 3 * k.perTurn;
    EXPECT_EQ(g.hub->currentTutorialSlideNumber, want);
    EXPECT_EQ(g.SlidePicture(), g.hub->tutorialSpriteArray[static_cast<size_t>(want)]);
  }
  // Leaving and coming back starts at the first slide again.
  g.hub->ChangeGUIState(gs::TitleScreen);
  // The last key case left slide 2 showing, so finding slide 0 proves that entering the screen
  // resets it.
  g.hub->ChangeGUIState(gs::TutorialScreen);
  EXPECT_EQ(g.hub->currentTutorialSlideNumber, 0);
  EXPECT_EQ(g.SlidePicture(), g.hub->tutorialSpriteArray[0]);
}

TEST(Hints, TheSlideKeysDoNothingOnOtherScreens) {
  Hints g;
  g.hub->ChangeGUIState(gs::HintsScreen);
  g.hub->clickDelay = 100;
  g.engine->input().KeyEvent(qe::Key::Right, true);
  // Twenty steps exceed the 12 between turns, so a key that was wrongly obeyed would have had time
  // to act.
  g.Steps(20);
  EXPECT_EQ(g.hub->currentTutorialSlideNumber, 0);
  // A slide turn restarts this counter, so a value still above its starting 100 shows that the
  // held key did not use up a click either.
  EXPECT_GT(g.hub->clickDelay, 100);
}

}  // namespace
