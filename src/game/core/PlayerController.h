#pragma once
// The hub of the game: one component on the object "Player" that holds the shared state of a
// play, the references into the scene it drives, and the routines that sequence everything
// else (start-up, the physics step, the frame). Its methods live in the folder of the
// subsystem that owns them: core/, world/ and screens/ each implement their own section.
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Registry.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Sprite.h"
#include "game/fish/FishFields.h"
#include "game/fishing/FishingFields.h"
#include "game/save/SaveFields.h"
#include "game/screens/HintsFields.h"
#include "game/screens/SelectMapFields.h"
#include "game/screens/ShopFields.h"
#include "game/screens/TitleFields.h"
#include "game/screens/TrophyRoomFields.h"
#include "game/tutorial/TutorialFields.h"
#include "game/wildlife/WildlifeFields.h"
#include "game/world/TreeCodeFields.h"

namespace game {

class AudioScript;

// Screen state, held in guiState.
namespace guiStates {
constexpr int Nothing = 0;
constexpr int TitleScreen = 10;
constexpr int TutorialScreen = 11;
constexpr int CreditsScreen = 12;
constexpr int HintsScreen = 13;
constexpr int SelectMapScreen = 20;
constexpr int TackleBoxScreen = 30;
constexpr int ShopScreen = 40;
constexpr int TrophyRoomScreen = 50;
constexpr int CaughtFishScreen = 60;
constexpr int Playing = 100;
constexpr int Fishing = 200;
constexpr int QuitGame = 500;
}  // namespace guiStates

// Fishing state, held in fishingState.
namespace fishingStates {
constexpr int Nothing = 0;
constexpr int WaitingToCast1 = 10;
constexpr int InitiateCastingFrames2 = 11;
constexpr int CastingFrames3 = 12;
constexpr int WaitingToBite4 = 13;
constexpr int DefaultPose5 = 14;
constexpr int RodUp6 = 15;
constexpr int RodDown7 = 16;
constexpr int Netting8 = 17;
constexpr int DelayAfterNetting9 = 18;
constexpr int CaughtFishScreen = 19;
constexpr int WaitingToActuallyCast = 20;
constexpr int AfterCastDelay = 21;
}  // namespace fishingStates

// facingDirection values.
namespace facingDirections {
constexpr int Up = 0;
constexpr int Down = 1;
constexpr int Left = 2;
constexpr int Right = 3;
}  // namespace facingDirections

// rodState values.
namespace rodStates {
constexpr int Level = 0;
constexpr int Up = 1;
constexpr int Down = 2;
}  // namespace rodStates

// tackleSelected values.
namespace tackleTypes {
constexpr int DryFly = 0;
constexpr int WetFly = 1;
constexpr int Streamer = 2;
}  // namespace tackleTypes

// Names the scene must provide and that the game looks up or compares.
namespace sceneNames {
inline constexpr const char* Player = "Player";
inline constexpr const char* WaterDetector = "Water Detector";
inline constexpr const char* ZoneDetector = "Zone Detector";
inline constexpr const char* MainCamera = "Main Camera";
inline constexpr const char* System = "System";
inline constexpr const char* Joystick = "Quillmeres Joystick";
inline constexpr const char* DragLine = "DragLine";
inline constexpr const char* BaitInWater = "Bait In Water";
inline constexpr const char* NPCsInScene = "NPCs In Scene";
inline constexpr const char* AreaBoundary = "Area Boundary";
// Tag of the shallow-water barriers that wading boots remove.
inline constexpr const char* ShallowWaterTag = "浅水区";
}  // namespace sceneNames

class PlayerController : public qe::ComponentOf<PlayerController>,
                         public FishingFields,
                         public ShopFields,
                         public TrophyRoomFields,
                         public HintsFields,
                         public TitleFields,
                         public SelectMapFields,
                         public FishFields,
                         public SaveFields,
                         public TutorialFields,
                         public WildlifeFields,
                         public TreeCodeFields {
 public:
  QE_COMPONENT(PlayerController)

  // Engine entry points (core): start-up, the physics step, the frame.
  void Start() override;
  void FixedUpdate() override;
  void Update() override;

  // ---- Core ----
  // Object references named in the scene file, bound once every content file is loaded
  // (panels and maps live in files read after the angler's).
  struct PendingReference {
    std::string field;
    std::string objectName;
    std::string where;  // "file:line" for the error message
  };
  std::vector<PendingReference> pendingReferences;
  // Binds the pending references; false with a message naming the file and line when an
  // object is missing.
  bool ResolvePendingReferences(std::string* error);

  // Platform, camera and loop.
  bool isMobile = true;
  qe::ObjectRef referenceToJoystick;
  qe::ObjectRef referenceToJoystickIcon;
  qe::ObjectRef referenceToPCJoystickIcon;
  qe::ObjectRef joystickReference;
  qe::ObjectRef referenceToCanvasScaler;
  int ratioNumber = 0;
  // The canvas reference the scene set, which a screen shape in no band keeps; taken the first
  // time the bands are applied.
  qe::Vec2 sceneCanvasReference{0, 0};
  bool sceneCanvasReferenceTaken = false;
  // The screen size the interface and the camera bounds were last laid out for: the window
  // can be resized while the game runs.
  int laidOutScreenWidth = 0;
  int laidOutScreenHeight = 0;
  bool playMusic = false;
  qe::ObjectRef cameraReference;
  float sceneStartX = 0.95f;
  float sceneEndX = 5.45f;
  float sceneStartY = 0.65f;
  float sceneEndY = 4.15f;
  float cameraPositionX = 0;
  float cameraPositionY = 0;
  float cameraPositionZ = 0;
  qe::ObjectRef fishingLineObj;
  qe::Ref<qe::LineRenderer> line;
  int clickDelay = 0;
  int delayAfterFinishedCastingCounter = 0;  // steps since the fly landed
  bool hoveringGUI = false;

  // Movement.
  qe::Ref<qe::Rigidbody2D> rb;
  qe::Ref<qe::Animator> anim;
  float movementSpeed = 45;
  float joyStickX = 0;
  float joyStickY = 0;
  float degrees = 0;
  bool moving = false;
  int facingDirection = 0;
  bool PlayerInRangeOfWater = false;
  bool isWalkingOnWater = false;

  // Water probe: the water set of the current map (none in a cave).
  qe::ObjectRef ActiveWaterCollidersReference;

  // Start-up steps, in their order (Start runs them all).
  void ApplyPlatformSetup();
  void ComputeCameraBounds();
  void CreateFishingLine();
  // Desktops: the canvas reference and ratioNumber for the screen's shape (the bands below).
  void ApplyScreenShapeBands();
  // Frame: after a resize, the bands, the camera bounds and the controls the bands move are
  // laid out again for the new size.
  void FollowScreenSize();

  // Physics-step sections that the core owns.
  void MovementStep();       // walking: joystick on phones, keys on desktops
  void JoystickShownStep();  // frame: the phone's stick shows only while the angler can walk
  void WalkingFlagStep();    // walking flag and the animator's "isWalking"
  void FacingStep();         // facing from the velocity, the animator's "facingDirection"

  // Frame steps that the core owns. The pointer events of this frame, in the order the
  // pointer handler receives them: every touch, or the left mouse button standing in for one
  // finger (pressed: phase 0, held: phase 1, released: phase 3).
  struct PointerEvent {
    qe::Vec3 world;
    int phase = 0;
  };
  std::vector<PointerEvent> CollectPointerEvents() const;
  void CameraStep();

  // Desktop screen-shape band for a screen of width x height pixels. matched is false when no
  // band applies (the canvas keeps its scene setting and the band number stays 0).
  struct ScreenShapeBand {
    bool matched = false;
    float referenceWidth = 0;
    float referenceHeight = 0;
    int ratioNumber = 0;
  };
  static ScreenShapeBand ScreenShapeBandFor(int width, int height);

  void EnableHoveringGUI();
  void DisableHoveringGUI();
  void SetInitialFacingDirectionWithVelocity(int tempFacingDirection);

  // Geometry helpers and the water probe.
  float Vector2ToDegrees(qe::Vec2 temp);
  qe::Vec2 DegreesToV2(float temp);
  qe::Vec2 V2DistanceBetweenTwoVector2s(qe::Vec2 V2_1, qe::Vec2 V2_2);
  bool CheckIfPositionV2HasWater(qe::Vec2 checkV2, float checkingRadius);

  // ---- World ----
  // Maps and travel.
  int currentLevelNumber = 0;
  qe::ObjectRef BeaverPondLevel;
  qe::ObjectRef AlpineLakeLevel;
  qe::ObjectRef RedrockCanyonLevel;
  qe::ObjectRef FallsCreekLevel;
  qe::ObjectRef PineCreekLevel;
  qe::ObjectRef ForestPondLevel;
  qe::ObjectRef RockyCanyonLevel;
  qe::ObjectRef CaveRockyCanyonLevel;
  qe::ObjectRef CaveRedrockCanyonLevel;
  qe::ObjectRef CaveAlpineLakeLevel;
  bool BeaverPondLevelUnlocked = false;
  bool AlpineLakeLevelUnlocked = false;
  bool RedrockCanyonLevelUnlocked = false;
  bool FallsCreekLevelUnlocked = false;
  bool PineCreekLevelUnlocked = false;
  bool ForestPondLevelUnlocked = false;
  bool RockyCanyonLevelUnlocked = false;
  qe::ObjectRef BeaverPondWaterCollidersReference;
  qe::ObjectRef AlpineLakeWaterCollidersReference;
  qe::ObjectRef RedrockCanyonWaterCollidersReference;
  qe::ObjectRef FallsCreekWaterCollidersReference;
  qe::ObjectRef PineCreekWaterCollidersReference;
  qe::ObjectRef ForestPondWaterCollidersReference;
  qe::ObjectRef RockyCanyonWaterCollidersReference;
  std::vector<qe::ObjectRef> allWalkableWaterGameObjects;
  qe::ObjectRef ReferenceToFlashLightOverlay;
  qe::ObjectRef referenceToBigFootInScene;
  qe::ObjectRef bigFootPrefab;
  bool bigFootCanSpawn = true;
  bool stalagmitePhraseSpoken = false;

  // Weather and mayfly hatch.
  int weatherState = 0;
  bool isDownPour = false;
  int oddsOfFishSurfacing = 50;
  int clockCounterSinceWeatherChange = 0;
  int lengthOfWeatherChangeInMinutes = 15;
  bool mayflyIsActive = false;               // saved
  int clockCounterSinceMayflyActivated = 0;  // saved
  int lengthOfMayFlyInMinutes = 20;          // saved
  int timeInAlpineWithoutACoatCounter = 0;
  qe::ObjectRef rainEffectReference;
  qe::ObjectRef snowEffectReference;
  qe::ObjectRef cloudEffectReference;
  qe::ObjectRef sunnyEffectReference;
  qe::ObjectRef blizzardEffectReference;
  qe::ObjectRef downpourEffectReference;
  std::vector<qe::SpritePtr> sunnyEffectSprites;
  qe::ObjectRef WeatherIconReference;
  qe::ObjectRef WeatherTextReference;
  std::vector<qe::SpritePtr> weatherSpriteIcons;
  std::vector<qe::SpritePtr> mayflySpriteIcons;
  qe::ObjectRef mayFlyIconReference;

  // Speech bubble.
  qe::ObjectRef TextPhrasesReference;
  int textPhrasesState = 0;
  int counterTextPhrases = 0;
  int numberTimesClick1 = 0;
  int numberTimesClick2 = 0;
  // Strokes of the current cast; the casting input counts them, the cast remark (40) reads them.
  int totalNumberOfSwipesSincePressingDown = 0;

  // Gold pickups of the caves: the taken flags (saved) and the pickup objects.
  bool pickedUp5GoldInRockyCanyonCave = false;
  bool pickedUp3GoldInRedrockCanyonCave = false;
  bool pickedUp2GoldInAlpineLakeCave = false;
  bool pickedUp2GoldInAlpineLakeCave2 = false;
  bool pickedUp2GoldInAlpineLakeCave3 = false;
  bool pickedUp2GoldInAlpineLakeCave4 = false;
  bool pickedUp2GoldInAlpineLakeCave5 = false;
  qe::ObjectRef referenceTo5GoldInRockyCanyonCave;
  qe::ObjectRef referenceTo3GoldInRedrockCanyonCave;
  qe::ObjectRef referenceTo2GoldInAlpineLakeCave;
  qe::ObjectRef referenceTo2GoldInAlpineLakeCave2;
  qe::ObjectRef referenceTo2GoldInAlpineLakeCave3;
  qe::ObjectRef referenceTo2GoldInAlpineLakeCave4;
  qe::ObjectRef referenceTo2GoldInAlpineLakeCave5;

  void SwitchToLevel(std::string switchToLevelName);
  // The switch itself, without the double-click guard of SwitchToLevel.
  void EnterLevel(std::string switchToLevelName);
  void DeactivateAllLevels();
  void SetIfLevelsUnlocked();
  void IfOwnBootsDisableTagShallowWater();
  void RandomlyChangeWeatherState();
  void SetWeather();
  void SetMayflyState(bool setStateTo, bool loading);
  void ClickedOnWeatherIcon();
  void ClickedOnMayFlyIcon();
  void SetTextPhrasesState(int tempState);
  // One physics step of each world clock and of the speech-bubble countdown.
  void WeatherClockStep();
  void MayflyClockStep();
  void ColdClockStep();
  void TextPhrasesCountdownStep();
  // Starts the delayed phrase on the hub: after waitTime seconds it shows infoText, then stops
  // every timed routine running on the hub. Returns the routine's timer id.
  int InfoTextAfterTime(float waitTime, int infoText);
  std::vector<int> pendingInfoTexts;  // the delayed remarks still waiting
  // The rare bigfoot of maps 1 and 4 (place drawn on map 4 only).
  void BigFootChance(int oneIn, const std::vector<qe::Vec2>& places);
  // The six weather overlays, hidden in their fixed order.
  void HideAllWeatherOverlays();

  // ---- Screens ----
  int guiState = 0;
  qe::ObjectRef TitleReference;
  qe::ObjectRef TutorialReference;
  qe::ObjectRef CreditsReference;
  qe::ObjectRef HintsReference;
  qe::ObjectRef SelectMapReference;
  qe::ObjectRef TackleBoxReference;
  qe::ObjectRef TackleBoxMenuReference;
  qe::ObjectRef ShopReference;
  qe::ObjectRef TackleBarReference;
  qe::ObjectRef TrophyRoomReference;
  qe::ObjectRef CaughtFishReference;
  qe::ObjectRef JoyStickReference;
  qe::ObjectRef TackleboxButtonReference;
  qe::ObjectRef referenceToTutorial_DuckPhrases;
  qe::ObjectRef referenceToTackleBoxButton;
  qe::ObjectRef referenceToTitleButtons;
  qe::ObjectRef titleCloudsReference;
  qe::ObjectRef referenceToCreditsBigfoot;
  qe::ObjectRef referenceQuitTutorialButton;
  qe::ObjectRef referenceToReleaseFishButton;
  qe::ObjectRef referenceToKeepFishButton;
  qe::ObjectRef ShopTotalGoldGUIText;
  qe::ObjectRef referenceToCreditButton;
  qe::ObjectRef referenceToTutorialButton;
  qe::ObjectRef referenceToMuteButton;
  qe::ObjectRef referenceToVibrationMutingButton;
  int tackleScreenShowExporGoldType = 0;
  qe::ObjectRef referenceToInventoryGoldText;
  bool agreedToPrivacyPolicyAndTermsOfService = false;  // saved

  void ChangeGUIState(int changeToGUIState);
  // Whether ChangeGUIState would take this request now.
  bool AcceptsGUIState(int changeToGUIState) const;
  void DeActivateAllGUIs();
  void PlayGUIClickSound();
  void QuitGame();
  void ResetDisplayExpOrGold();
  void UpdateDisplayExpOrGold();
  void SwitchToDisplayExpOrGold();
  // Physics-step section on desktops: the Escape key's screen changes.
  void EscapeKeyStep();

  // Title screen: its pictures, the counters its entry resets, and the agreement popup.
  qe::ObjectRef referenceToAgreementPopup;
  std::vector<qe::SpritePtr> titleScreenBGSprites;
  std::vector<qe::SpritePtr> titleCloudsAnimationSprites;
  int titleScreenCounter = 0;
  int titleScreenBGAnimationCounter = 0;
  int titleScreenBGAnimationFrame = 0;
  int titleCloudsAnimationState = 0;
  // The addresses of the two pages the agreement links to (assets/ui/settings.json).
  std::string privacyPolicyUrl;
  std::string termsOfServiceUrl;
  // Tutorial slide show: the slide image's pictures and the slide shown.
  std::vector<qe::SpritePtr> tutorialSpriteArray;
  int currentTutorialSlideNumber = 0;

  // The sound setting's button and its two pictures: [0] sound on, [1] muted.
  qe::ObjectRef referenceToAudioMutingButton;
  std::vector<qe::SpritePtr> audioMutedGraphics;
  void ToggleMutedAudio();
  // Shows the setting on its button and applies it to the mixer.
  void SetAudioMuteGraphic();
  void AcceptPrivacyPolicyAndTermsOfService();
  void DeclinePrivacyPolicyAndTermsOfService();
  void OpenPrivacyPolicyLink();
  void OpenTermsOfServiceLink();
  // Physics-step section on the title screen once the agreement is accepted: the clouds
  // opening, the background loop, the button group shown 90 steps after entry, the fliers.
  void TitleAnimationStep();

  // Title fliers and the vibration setting (fields in game/screens/TitleFields.h).
  // Type 1 starts the fliers 1500 units further left than type 0.
  void ResetTitleFlyingBirdsStartingPosition(int type);
  void ResetTitleFlyingHawkStartingPosition(int type);
  void ToggleMutedVibration();
  // Shows the setting on its button (hidden on desktops) and saves.
  void SetVibrationMuteGraphic();
  // Frame section on the title: a click, a tap or a key while the intro runs brings the
  // buttons up at once.
  void TitleSkipStep();
  // The title's bottom-row controls and the licence's value labels where the screen shape
  // puts them: moved for bands 1 and 4, at their scene places for every other band (a
  // resized window can leave a band that moved them).
  void PlaceTitleControlsForScreenShape();
  void PlaceLicenceLabelsForScreenShape();
  // Puts a control at p, remembering the place the scene gave it; without p, back there.
  void MoveForScreenShape(const qe::ObjectRef& control, const qe::Vec2* p);
  // Map screen (fields in game/screens/SelectMapFields.h): its fill on entry, the popups and
  // the background loop (a physics-step section while the screen is up).
  void FillMapScreen();
  void OpenMapPopup(int popupNumber);
  void CloseAllMapPopups();
  void OpenFishingLicense();
  void CloseFishingLicense();
  void MapSelectAnimationStep();

  // Shop and tackle box (fields in game/screens/ShopFields.h).
  void HighlightShopItem(int shopItemNumber);
  void SetAllShopItemCostText();
  void BuyItemFromShop();
  void EquipTackle(int tempTackleSelected);
  // Passes the box from closed to open after waitTime seconds and shows the fly marker.
  void OpenTackleBox(float waitTime);
  // The tackle box's own entry steps, run by ChangeGUIState(TackleBoxScreen).
  void PrepareTackleBox();

  // Trophy room (fields in game/screens/TrophyRoomFields.h).
  // Fills the wall from the records, the catch count and the bigfoot sighting.
  void FillTrophyWall();
  void clickedOnPolaroid(int polaroidNumber);
  void closeBigPolaroid();
  void RememberTrophyWallBackgrounds();
  // Card `card`'s background: PolaroidBGSprites[index] when fromTable and the table has it,
  // otherwise the card's own from the scene.
  void SetTrophyCardBackground(int card, size_t index, bool fromTable);
  // Hint book and tutorial slides (fields in game/screens/HintsFields.h).
  void GotoHintsPage(int tempPage);
  void ClickOnNextCastingPage();
  void ClickedOnInGameMenuHintsButton();
  void ClickedOnWorldMapMenuHintsButton();
  void ClickedOnHookingFishTipsHintsButton();
  void ClickedOnFightingFishTipsHintsButton();
  void PlayTurnPageSFX();
  // Back one step: to the menu page the shown page was reached from, or from the main page
  // to the title. Escape and the pages' back buttons.
  void HintsPageBack();
  void NextTutorialSlide();
  void PreviousTutorialSlide();
  // Puts the slide currentTutorialSlideNumber in the frame with its caption.
  void FillTutorialSlide();
  // Frame section on the slide show: Right/D and Left/A turn the slides.
  void TutorialSlideKeysStep();

  // ---- Fishing ---- (fields in game/fishing/FishingFields.h)
  void ChangeFishingState(int changeToFishingState);
  void FailedCast();
  void ResetFishingGame();
  void CloseTensionBar();
  // The release hook's call: lands the fly after 0.2 s.
  void StartSetBaitInWaterAfterDelay();
  void SetBaitInWaterAfterDelay(float waitTime);
  // Every pointer event of the frame (phase 0 began, 1 moved, 2 stationary, 3 ended,
  // 4 cancelled), the joystick finger included.
  void HandleTouch(qe::Vec3 p, int phase);
  void SetRodStateBasedOnMouseLocationPressed(qe::Vec3 p);
  void Input_SetCastingAngle();
  void SetCastingAngle(bool customAngle, float customAngleAmt);
  void SetCastingBoundsAngle(float angle);
  void Input_SwipeUpToHookFish();
  void ClickOnFishingRodButton();
  void DownOnFishingRod();
  void UpOnFishingRod();
  // The cast's release after the strokes: power by rod, "Flycasting Launch".
  void ReleaseCast();
  // What a release after n counted strokes throws (0: nothing), and the rod's longest cast.
  float CastPowerFor(int strokes) const;
  float LongestCast() const;
  // The hooked fish's species, size, weight and rewards into the catch snapshot.
  void SetFishOnHookStoredData();
  // Physics-step sections of fishing.
  void DragIdleStep();           // 9
  void CompletedCastFlagStep();  // 10
  void RodIconStep();            // 11
  void SpookAndSwipeStep();      // 13
  void SpaceKeyStep();           // 14b
  void DelayAfterNettingStep();  // 17
  void ReelingStep();            // 8
  void FlyStep();                // 12 and 12a
  void Input_ReelInLine();
  void ReelInLine(float reelInMovementSpeed);
  // The near end of the line on the rod tip, the rod icon and the fight's indicator.
  void SetLinePosition();
  // The fly's end of the line: the fly, or the hooked fish's mouth.
  qe::Vec2 LineFarEnd();
  // The line's colour at a tension: grey-blue and slack at the bottom of the gauge, the
  // line's own yellow over the middle, red and taut at the top.
  static qe::Color LineColourAt(float tension);

  // The fight (fields in game/fishing/FishingFields.h).
  void FightStep();  // 12, while a fish is on: the gauges shown, then one step of the fight
  void FishingMiniGameLogic();
  // 10: the line snapped (tension above 100); 11: the fish threw the hook (below 0).
  void LostFishOnHook(int lostFishType);
  // Ends whatever fishing is under way when the angler leaves for another map: a hooked fish
  // swims off and the rod is put away.
  void PutTheRodAway();
  void TensionGaugeStep();  // frame step 2
  static float FatigueChangeAt(float tension);
  // The prompt and the fish's cue beside the gauge, after each step of the fight.
  void FightCuesStep();

  // The catch.
  void CaughtFish();
  int ReturnQuadrantFishCaught();
  static std::string AddSpacesToSentence(const std::string& text);
  void KeepFish();
  void ReleaseFish();
  // The reward just paid, rising beside the angler as the catch screen closes.
  void ShowRewardRising(const std::string& text, qe::Color color);
  void NewRecordStep();  // frame: the "新记录" mark beats

  // ---- Save file ---- (fields in game/save/SaveFields.h)
  void DoSaveGlobalGameInformation(std::string saveFileNumber);
  void DoLoadGlobalGameInformation(std::string saveFileNumber);
  void DeleteGlobalGameInformation(std::string saveFileNumber);
  void ResetGameToDefault();
  std::string SavePath(const std::string& slot) const;
  // Puts a word about the save (saveNotices) on screen, after any the player has not yet
  // dismissed; DismissSaveNotice takes the one showing away and brings up the next.
  void ShowSaveNotice(int notice);
  void DismissSaveNotice();
  // What a load and a reset ask of the shop and the tackle box.
  void AfterLoadEquip();
  void AfterResetShop();

  // One click of the hidden tree code (fields in game/world/TreeCodeFields.h).
  void TreeCode();

  // ---- Wildlife (fields in game/wildlife/WildlifeFields.h) ----
  // A white flash over the screen that fades, as a camera's: the bigfoot's first sighting.
  void BigfootPhotoFlash();
  void CameraFlashStep();

  // ---- Tutorial (fields in game/tutorial/TutorialFields.h) ----
  void ChangeTutorialState(int changeToTutorialState);
  void ChangeToLastTutorialState();
  // Removes the tutorial zone's fish, all but its first child (the template).
  void QuitTutorialDeleteFish();
  // The guide duck on referenceToTutorialDuck, or null.
  class TutorialDuckAI* tutorialDuck() const;
  // Hides every hint overlay of the steps and the X on the shore.
  void HideTutorialOverlays();
  // The quit button: over the slides it leaves them; on the map it asks first (the skip
  // screen), and QuitTutorial leaves for the map screen.
  void AskToQuitTutorial();
  void QuitTutorial();
  // A tap on the duck's speech panel shows the whole text at once.
  void SkipTutorialDuckText();
  // The duck says why the rod did not come out, where the game's own remarks are silent.
  void TutorialRodRefused();

  // ---- Audio ----
  qe::ObjectRef referenceAudioScript;
  qe::ObjectRef audioManagerReference;
  // The sound player behind referenceAudioScript, or null.
  AudioScript* audio() const;
  // A sound name at the angler's position, as most of the game asks for its sounds.
  void PlaySFXAtPlayer(const std::string& sfxType, float volume = 1);
  // The footstep loop for this step (the walking flag's section of the physics step).
  void FootstepStep();
  // The mute setting applied to the mixer's master volume, the one place it is set.
  void ApplyAudioMuted();

  // Saved progress.
  int exp = 0;
  int gold = 0;
  int totalGoldEverEarned = 0;
  int tackleSelected = 0;
  bool completedTutorial = false;
  bool audioMuted = false;
  bool vibrationMuted = false;
  int achievements_TotalNumberOfFishCaught = 0;
  int achievements_SpottedBigfoot = 0;

  // Shop items: owned flags (saved) and costs (fixed).
  bool owned_DryFly = true;
  bool owned_Streamer = false;
  bool owned_WetFly = false;
  bool owned_WadingBoots = false;
  bool owned_FlyRodLight = true;
  bool owned_FlyRodMedium = false;
  bool owned_Flashlight = false;
  bool owned_Sunglasses = false;
  bool owned_FishIDGuide = false;
  bool owned_FishingGuide = false;
  bool owned_WinterCoat = false;
  bool owned_BoneBracelet = false;
  int DryFly_Cost = 0;
  int Streamer_Cost = 4;
  int WetFly_Cost = 2;
  int WadingBoots_Cost = 8;
  int FlyRodLight_Cost = 0;
  int FlyRodMedium_Cost = 10;
  int Flashlight_Cost = 3;
  int Sunglasses_Cost = 10;
  int FishIDGuide_Cost = 5;
  int FishingGuide_Cost = 5;
  int WinterCoat_Cost = 5;
  int BoneBracelet_Cost = 10;

  // Species records (saved), five fields per species in the order of the species list.
#define QUILLMERE_SPECIES_RECORD(S)          \
  int S##_BiggestRecordedFishLb = 0;         \
  int S##_BiggestRecordedFishOz = 0;         \
  int S##_BiggestRecordedLocationCaught = 0; \
  int S##_BiggestRecordedQuadrantCaught = 0; \
  int S##Size = 0;
  QUILLMERE_SPECIES_RECORD(RainbowTrout)
  QUILLMERE_SPECIES_RECORD(CutthroatTrout)
  QUILLMERE_SPECIES_RECORD(BrownTrout)
  QUILLMERE_SPECIES_RECORD(BrookTrout)
  QUILLMERE_SPECIES_RECORD(GoldenTrout)
  QUILLMERE_SPECIES_RECORD(Grayling)
  QUILLMERE_SPECIES_RECORD(WhiteSucker)
  QUILLMERE_SPECIES_RECORD(Whitefish)
  QUILLMERE_SPECIES_RECORD(LakeTrout)
#undef QUILLMERE_SPECIES_RECORD

  // Catch snapshot of the hooked fish.
  int FishOnHookType = 0;
  int FishOnHookSize = 0;
  int FishOnHookSizeLbs = 0;
  int FishOnHookSizeOz = 0;
  int FishOnHookExpValue = 0;
  int FishOnHookGoldValue = 0;
};

// The hub's one field and method table (console, save file, scene files).
const qe::TypeInfo& PlayerControllerType();
// Each subsystem adds its own fields and methods to the hub's table.
void RegisterWorldFields(qe::TypeBuilder<PlayerController>& b);
void RegisterScreensFields(qe::TypeBuilder<PlayerController>& b);
void RegisterFishingFields(qe::TypeBuilder<PlayerController>& b);
void RegisterFishFields(qe::TypeBuilder<PlayerController>& b);
void RegisterSaveFields(qe::TypeBuilder<PlayerController>& b);

// Sprite lists of the hub that scene files fill with sprite names ("file#frame"). Each
// subsystem registers its own lists from its Register*Fields function.
using HubSpriteList = std::vector<qe::SpritePtr> PlayerController::*;
void RegisterHubSpriteList(const std::string& name, HubSpriteList member);
HubSpriteList FindHubSpriteList(const std::string& name);
// Lists of scene objects, filled the same way with object names.
using HubObjectList = std::vector<qe::ObjectRef> PlayerController::*;
void RegisterHubObjectList(const std::string& name, HubObjectList member);
HubObjectList FindHubObjectList(const std::string& name);

}  // namespace game
