#pragma once
// The guide duck of the tutorial on Falls Creek: it waddles in, types each instruction into the
// speech panel with a talking portrait and chatter, walks onto the water while the player waits
// for a bite, and watches the hub each physics step to move the tutorial on when the player has
// done what it asked. Its step is the hub's tutorialState; its own fields only time the
// animations and the typewriter.
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Registry.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Sprite.h"

namespace game {

class PlayerController;

class TutorialDuckAI : public qe::ComponentOf<TutorialDuckAI> {
 public:
  QE_COMPONENT(TutorialDuckAI)

  int counter = 0;
  qe::ObjectRef referenceToSwipingAnimationImage;
  std::vector<qe::SpritePtr> swipingAnimationSprites;
  // The same gesture made with a mouse, taken instead on the keyboard-and-mouse set-up.
  std::vector<qe::SpritePtr> pcSwipingAnimationSprites;
  // The stroke's way drawn under the hand, one picture per facingDirection (up, down, left,
  // right): the hand slides along the angler's facing, so the demonstration matches the strokes
  // the cast counts.
  qe::ObjectRef referenceToSwipingTrackImage;
  std::vector<qe::SpritePtr> swipingTrackSprites;
  int swipingAnimationCounter = 0;
  int swipingAnimationFrame = 0;
  qe::ObjectRef referenceToDuckImage;
  std::vector<qe::SpritePtr> duckIconSprites;  // frames 3, 4 and 5 are the talking loop
  int duckIconAnimationCounter = 0;
  int duckIconAnimationFrame = 0;
  qe::Ref<qe::Animator> anim;
  qe::Ref<qe::Rigidbody2D> rb;
  // Pose for the animator: 1 walking in, 2 standing and talking, 3 on the water, 4 waiting.
  int aiState = 0;
  int facingDirection = 0;
  int aiStateCounter = 0;
  float movingDirectionAngle = 0;
  qe::Vec2 movementAngleV2;
  float turningSpeed = 0.3f;
  float movementSpeed = 4;
  qe::Ref<PlayerController> PlayerControllerReference;
  int dialogCounter = 0;
  int dialogCurrentLetter = 0;
  std::string dialogText1 =
      "嘎嘎嘎。欢迎来到Quillmere。是时候学习如何钓鱼了。首先，走到标记X的位置，面朝水面。";
  std::string dialogText2 = "当你面朝水面时，点击鱼竿开始钓鱼。";
  std::string dialogText3 = "滑动人物面前的那条虚线决定方向，决定好了以后，点击右边按钮";
  std::string dialogText4 =
      "要甩竿时，来回摆动你的鱼竿以蓄力。\n按住下方蓄力条，来回滑动，然后向您甩竿的方向释放。";
  std::string dialogText5 = "嘎嘎嘎! 等待鱼咬钩 ,“然后向上滑动” 来把鱼钩起.";
  std::string dialogText6 =
      "点击屏幕上的任何地方，将其卷起！通过点击屏幕控制力度使其保持在绿色部分，否则鱼会逃跑（在"
      "教程之后）。";
  std::string dialogText7 = "嘎嘎嘎!  就是这样!现在尝试去钓所有在松树峡谷水域栖息的鱼。";
  std::string dialogText8 =
      "请密切关注Quillmere.\n如果需要更多的帮助?请随时查看我在你的钓鱼箱中留下的提示。";
  std::string pcdialogText1 =
      "嘎嘎嘎。欢迎来到Quillmere。是时候学习如何钓鱼了。首先，走到标记X的位置，面朝水面。";
  std::string pcdialogText2 = "当你面朝水面时，点击鱼竿开始钓鱼。";
  std::string pcdialogText3 = "通过点击并拖动虚线来决定方向。然后点击选中标记确认角度。";
  std::string pcdialogText4 =
      "要甩竿时，请点击并按住，然后前后摆动鱼竿以蓄力。\n使用鼠标，来回滑动，然后朝您甩竿的方向释"
      "放。";
  std::string pcdialogText5 = "嘎嘎嘎! 等待鱼咬钩, “然后用鼠标向上滑动” 来把鱼钩起.";
  std::string pcdialogText6 =
      "点击屏幕上的任何地方，将其卷起来！通过点击屏幕控制力度使其保持在绿色部分，否则鱼会逃跑（"
      "在教程之后）。";
  std::string pcdialogText7 = "嘎嘎嘎!  就是这样!现在尝试去钓所有在松树峡谷水域栖息的鱼。";
  std::string pcdialogText8 =
      "请密切关注Quillmere.\n如果需要更多的帮助?请随时查看我在你的钓鱼箱中留下的提示。";

  // What the duck says once a fish is on (text 6 is not shown): first the tension, then,
  // once that has been read, where to press for the rod's position.
  std::string dialogTextFight1 =
      "嘎嘎！上钩了！按住屏幕收紧鱼线，张力升高；松开就放松，张力下降。让标记停在中间的绿色区域，"
      "鱼才会累。";
  std::string dialogTextFight2 =
      "按的位置就是竿的位置：按屏幕上方是竿高，收得最紧；中间是平放；下方是竿低，收得最松。大鱼力"
      "气大，竿低时拉不过它！";
  std::string pcdialogTextFight1 =
      "嘎嘎！上钩了！按住鼠标收紧鱼线，张力升高；松开就放松，张力下降。让标记停在中间的绿色区域，"
      "鱼才会累。";
  std::string pcdialogTextFight2 =
      "鼠标按的位置就是竿的位置：按在屏幕上方是竿高，收得最紧；中间是平放；下方是竿低，收得最松。"
      "大鱼力气大，竿低时拉不过它！";
  // Which fight text is being said (0 the tension, 1 the rod), and the steps the first has
  // stood whole; the second follows after fightTextPause of them.
  int fightText = 0;
  int fightTextShownFor = 0;
  int fightTextPause = 150;

  // A short word from the duck when the player tries something that cannot work at this
  // step (the game's own remarks are silent during the tutorial); typed like an instruction,
  // shown for remarkSteps, then the step's own text comes back.
  std::string remarkText;
  int remarkCounter = 0;
  int remarkSteps = 150;

  void Start() override;
  void FixedUpdate() override;

  void SetTutorialDuckSpawnPosition();
  void PlayDuckDialogSFX(int length);
  // Shows the whole of the text being typed at once (a tap on the speech panel).
  void SkipDialog();
  void Remark(const std::string& text);

  // The number of characters (not bytes) of a UTF-8 text, and its first n characters.
  static int Letters(const std::string& text);
  static std::string FirstLetters(const std::string& text, int n);

  static const qe::TypeInfo& Type();

 private:
  void ResetTypewriter();
  // Types text (or the remark, while one is shown) into the speech panel.
  void Talk(PlayerController& hub, const std::string& text);
  void ShowPanel(PlayerController& hub, bool on);
  void Walk(float dx, float factor);
  void Stand();
  void SetMirrored(bool mirrored);
  void Quack(const std::string& name, float volume);
  void SwipeAnimationStep();
  // Shows the swipe frame in use, placed along the angler's facing, over its track.
  void ShowSwipeFrame();
  void TeachTheFight(PlayerController& hub);
  const std::string& Text(const PlayerController& hub, int n) const;
  float x() const;
  // The text typed last, so a skip knows how long it is.
  std::string typing_;
};

}  // namespace game
