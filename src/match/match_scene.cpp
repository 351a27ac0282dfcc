/*
 * Builds the match scene in code, object by object, from a single set of measurements. The
 * opponent stands at positive z and the ball starts at negative z, while heights are worked out
 * from the table's top at tableHalfSize.y. Two helpers give objects their look and their collision
 * box. The object with the referee comes last, since the referee looks up the paddles by name, and
 * RegisterMatchScene hands the whole build to the engine under a scene name.
 */
#include "match/match_scene.h"

#include "match/match_controller.h"
#include "match/records/difficulty_profile.h"
#include "physics/ball_controller.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/renderer.h"
#include "platform/rigid_body/box_collider.h"
#include "platform/rigid_body/rigidbody.h"
#include "platform/rigid_body/sphere_collider.h"
#include "players/ai_player_controller.h"
#include "players/camera_controller.h"
#include "players/player_paddle_controller.h"
#include "players/position_follower.h"

namespace netcord {

// Built on the first call and kept until the program ends, so the reference may be held.
const MatchSceneTuning& DefaultMatchSceneTuning() {
  static const MatchSceneTuning tuning;
  return tuning;
}

namespace {

Renderer& AddRenderer(GameObject& object, const char* mesh, const glm::vec3& halfSize, const glm::vec4& color) {
  auto& renderer = object.AddComponent<Renderer>();
  renderer.mesh = mesh;
  renderer.localBounds = {glm::vec3(0.0f), halfSize};
  renderer.color = color;
  return renderer;
}

// Takes half sizes like AddRenderer, but the collider wants full ones: a half size of {60, 1, 60}
// becomes a box of {120, 2, 120}.
BoxCollider& AddBox(GameObject& object, const glm::vec3& center, const glm::vec3& halfSize, bool trigger = false) {
  auto& box = object.AddComponent<BoxCollider>();
  box.center = center;
  box.size = halfSize * 2.0f;
  box.isTrigger = trigger;
  return box;
}

}  // namespace

// MatchController finds "Paddle", "AIPaddle" and "Match" by these names, so renaming an object
// here means changing the lookup too.
void BuildMatchScene(Engine& engine, const MatchSceneTuning& t, const MatchDisplayFactory& addDisplay) {
  const float topY = t.tableHalfSize.y;

  // Drawn where its collider's top is, so that a ball lying on it is seen lying on it.
  GameObject& floor = engine.CreateObject("Floor");
  floor.transform().SetPosition({0.0f, t.floorTopY(), 0.0f});
  AddRenderer(floor, "floor", {40.0f, 0.0f, 40.0f}, {0.36f, 0.40f, 0.46f, 1.0f});
  // Centred one unit down with a half height of 1, so its top face lies at the object's own
  // height.
  AddBox(floor, {0.0f, -1.0f, 0.0f}, {60.0f, 1.0f, 60.0f});

  // The table's rendered bounds are centred at y = 0 so that their half height is the top.
  GameObject& table = engine.CreateObject("Table");
  AddRenderer(table, "table", t.tableHalfSize, {0.10f, 0.33f, 0.62f, 1.0f});
  // Only the top slab collides: with topY at 2 the box spans 1 to 2, though the drawn bounds reach
  // from -2 to 2.
  AddBox(table, {0.0f, topY - 0.5f, 0.0f}, {t.tableHalfSize.x, 0.5f, t.tableHalfSize.z});
  table.AddComponent<TableController>();

  GameObject& net = engine.CreateObject("Net");
  // Raised by half its height so that it stands on the table: a top of 2 and a net of 0.4 put the
  // centre at 2.2.
  net.transform().SetPosition({0.0f, topY + t.netHeight * 0.5f, 0.0f});
  AddRenderer(net, "net", {t.netHalfWidth, t.netHeight * 0.5f, t.netHalfThickness}, {0.95f, 0.95f, 0.95f, 0.85f});
  AddBox(net, glm::vec3(0.0f), {t.netHalfWidth, t.netHeight * 0.5f, t.netHalfThickness});
  for (float side : {-1.0f, 1.0f}) {
    // The posts are drawn but have no collider, so the ball passes through them.
    GameObject& post = engine.CreateObject("NetPost");
    post.transform().SetPosition({side * t.netHalfWidth, topY + t.netHeight * 0.5f, 0.0f});
    AddRenderer(post, "post", {0.06f, t.netHeight * 0.5f, 0.06f}, {0.15f, 0.15f, 0.15f, 1.0f});
  }

  GameObject& marker = engine.CreateObject("Marker");
  // Lifted slightly, because two surfaces at the same height would flicker against each other when
  // drawn.
  marker.transform().SetPosition({0.0f, topY + 0.01f, 0.0f});
  AddRenderer(marker, "marker", {0.3f, 0.0f, 0.3f}, {1.0f, 0.85f, 0.2f, 0.8f});

  GameObject& ball = engine.CreateObject("Ball");
  ball.transform().SetPosition({0.0f, t.humanPaddleStart.y, -t.tableHalfSize.z});
  AddRenderer(ball, "ball", glm::vec3(t.ballRadius), {1.0f, 0.55f, 0.1f, 1.0f});
  auto& body = ball.AddComponent<Rigidbody>();
  // Held from the start, so that it does not drop during the opening message, before the first
  // serve.
  body.isKinematic = true;
  auto& sphere = ball.AddComponent<SphereCollider>();
  sphere.radius = t.ballRadius;
  sphere.material.bounciness = t.ballBounciness;
  // The ball's own bounciness decides every bounce, as the launch solvers assume.
  sphere.material.bounceCombine = PhysicMaterial::Combine::Maximum;
  ball.AddComponent<AudioSource>();
  auto& ballController = ball.AddComponent<BallController>();
  ballController.marker = &marker;

  GameObject& trail = engine.CreateObject("BallTrail");
  auto& trailRenderer = trail.AddComponent<TrailRenderer>();
  trailRenderer.time = t.trailTime;
  trailRenderer.width = t.trailWidth;
  trailRenderer.color = {1.0f, 0.8f, 0.5f, 0.45f};
  auto& follower = trail.AddComponent<PositionFollower>();
  follower.target = &ball;
  follower.disableRenderWhenBallNotInGame = true;

  GameObject& cameraObject = engine.CreateObject("Main Camera");
  cameraObject.transform().SetPosition(t.cameraPosition);
  cameraObject.transform().LookAt(t.cameraLookAt);
  auto& camera = cameraObject.AddComponent<Camera>();
  camera.fieldOfView = t.cameraFieldOfView;
  cameraObject.AddComponent<CameraController>();

  GameObject& human = engine.CreateObject("Paddle");
  human.transform().SetPosition(t.humanPaddleStart);
  AddRenderer(human, "paddle", t.paddleBladeHalfSize, {0.85f, 0.12f, 0.12f, 1.0f});
  // A trigger reports the ball's contact without pushing it back. Its size is set apart from the
  // drawn blade's.
  AddBox(human, glm::vec3(0.0f), t.humanPaddleHalfSize, true);
  human.AddComponent<AudioSource>();
  auto& humanPlayer = human.AddComponent<PlayerPaddleController>();
  humanPlayer.minPitch = t.minPitch;
  humanPlayer.maxPitch = t.maxPitch;

  GameObject& ai = engine.CreateObject("AIPaddle");
  // The paddles must start on opposite sides of z = 0, since the referee takes each player's side
  // from these positions.
  ai.transform().SetPosition({0.0f, t.aiPlayerY, t.tableHalfSize.z});
  ai.transform().SetEulerAngles({0.0f, 180.0f, 0.0f});  // facing the human
  AddRenderer(ai, "paddle", t.paddleBladeHalfSize, {0.12f, 0.14f, 0.16f, 1.0f});
  const DifficultyProfile& profile = DifficultyProfile::For(MatchController::InitParameters().difficulty);
  // The difficulty changes the reach but not the drawn blade: a half size of 1 with a scale of 0.5
  // reaches 0.5 each way. It is read now, so parameters stored later do not alter it.
  AddBox(ai, glm::vec3(0.0f), t.aiReachHalfSize * profile.reachScale, true);
  ai.AddComponent<AudioSource>();
  auto& aiPlayer = ai.AddComponent<AIPlayerController>();
  aiPlayer.playerY = t.aiPlayerY;
  aiPlayer.minPitch = t.minPitch;
  aiPlayer.maxPitch = t.maxPitch;

  // Last: the referee finds everything above when it is created.
  GameObject& match = engine.CreateObject("Match");
  match.AddComponent<AudioSource>();
  // The display must be on the object before the controller, whose Awake searches the components
  // for one and falls back to the headless display. An empty factory therefore gives a match
  // without a screen.
  if (addDisplay) addDisplay(match);
  match.AddComponent<MatchController>();
}

void RegisterMatchScene(Engine& engine, MatchDisplayFactory addDisplay) {
  // The callback owns the factory and outlives this call, so whatever the factory refers to must
  // live as long as the scene stays registered.
  engine.RegisterScene("MatchScene", [addDisplay = std::move(addDisplay)](Engine& e) {
    BuildMatchScene(e, DefaultMatchSceneTuning(), addDisplay);
  });
}

}  // namespace netcord
