// The characters' models and the cellphone prop: for each of the eight characters a figure of boxes (legs, body, head) standing on
// a board, each character in its own colours (shirt, trousers, skin) and build (shoulders, legs, head), its feet
// at the model's origin and its nose along -y (the skater turns its model by half a turn to face its front).
// The body is a skin over the joint "body": it follows that joint as the clips move it, drawn by the skinned
// mesh path. The figures move: keyframed clips of idling,
// riding, pushing, turning, the ollie, air tricks, manuals, grinds, lip tricks, falls and the intro's phone call, named as
// the skater and its automata play them.
#include "content/Content.h"

#include "DemoFolder.h"

#include "fixtures/SyntheticLevelWriter.h"

namespace
{
//! A character's look: its colours, and its build as widths relative to the common figure (the clips move the
//! parts' centres, which every figure shares, so a build changes sizes around them).
struct Character
{
	const char* model;
	fixtures::bdae::Color shirt, trousers, skin;
	float shoulders, legs, head;
};

//! The model files of the character table, in its order.
const Character CHARACTERS[] = {
	{"CHAR_TATOOGUY.bdae", {200, 40, 40, 255}, {50, 60, 110, 255}, {230, 190, 150, 255}, 1.25f, 1.1f, 1.0f},
	{"CHAR_ROCKGIRL.bdae", {40, 40, 40, 255}, {120, 20, 40, 255}, {240, 205, 180, 255}, 0.85f, 0.8f, 1.0f},
	{"CHAR_EMO.bdae", {120, 40, 160, 255}, {20, 20, 20, 255}, {245, 225, 215, 255}, 0.8f, 0.75f, 1.15f},
	{"CHAR_PUNK.bdae", {40, 160, 60, 255}, {90, 90, 90, 255}, {225, 180, 140, 255}, 1.0f, 0.9f, 1.1f},
	{"CHAR_MISTY.bdae", {230, 150, 190, 255}, {240, 240, 240, 255}, {235, 195, 165, 255}, 0.85f, 0.85f, 0.95f},
	{"CHAR_RASTA.bdae", {230, 200, 40, 255}, {60, 110, 50, 255}, {120, 80, 50, 255}, 1.1f, 1.0f, 1.2f},
	{"CHAR_GENGUY.bdae", {40, 90, 200, 255}, {60, 50, 40, 255}, {210, 160, 120, 255}, 1.0f, 1.0f, 1.0f},
	{"CHAR_GENGIRL.bdae", {240, 120, 40, 255}, {40, 70, 140, 255}, {170, 120, 90, 255}, 0.9f, 0.85f, 0.95f},
};

//! The channel kind of the scene files that moves a node: its position, three floats a key.
const int32_t POSITION = 1;

//! How far the figure's parts are from where they stand at rest (cm): the body (and the head on it) down,
//! back (+y, the figure's nose is -y) and to its left (+x); the board up and to the side; the legs' stride.
struct Pose
{
	float bodyDown, bodyBack, bodySide, boardUp, boardSide, stride;
};

//! One clip: its name as the skater and its automata play it, its length, and the pose at its start, middle
//! and end (a looping clip ends as it starts).
struct ClipMotion
{
	const char* name;
	int32_t lengthMs;
	Pose start, middle, end;
};

const Pose REST{0, 0, 0, 0, 0, 0}, RIDE{8, 0, 0, 0, 0, 0}, FAST{15, 0, 0, 0, 0, 0}, CROUCH{20, 0, 0, 0, 0, 0},
	TUCK{25, 0, 0, 20, 0, 0}, GRIND{12, 0, 0, 0, 0, 10}, FALLEN{90, 20, 20, 0, 30, 0};

const ClipMotion CLIPS[] = {
	{"idle_ground__loop", 1000, REST, {2, 0, 0, 0, 0, 0}, REST},
	{"idle_ground_skate_speed_01", 1000, RIDE, {10, 0, 0, 0, 0, 0}, RIDE},
	{"idle_ground_skate_speed_02", 1000, FAST, {17, 0, 0, 0, 0, 0}, FAST},
	{"push", 600, RIDE, {14, 5, 0, 0, 0, 30}, RIDE},
	{"turn_left", 600, {8, 0, 8, 0, 0, 0}, {10, 0, 10, 0, 0, 0}, {8, 0, 8, 0, 0, 0}},
	{"turn_right", 600, {8, 0, -8, 0, 0, 0}, {10, 0, -10, 0, 0, 0}, {8, 0, -8, 0, 0, 0}},
	{"ollie_jump_up", 400, CROUCH, {10, 0, 0, 25, 0, 0}, TUCK},
	{"ollie_jump_up_idle", 600, TUCK, {27, 0, 0, 22, 0, 0}, TUCK},
	{"ollie_jump_down", 400, TUCK, {20, 0, 0, 10, 0, 0}, RIDE},
	{"kickflip", 500, TUCK, {25, 0, 0, 30, 25, 0}, TUCK},
	{"heelflip", 500, TUCK, {25, 0, 0, 30, -25, 0}, TUCK},
	{"pop_shove_it", 500, TUCK, {20, 0, 0, 35, 0, 20}, TUCK},
	{"indy_grab", 600, TUCK, {40, 0, 0, 30, 0, 0}, TUCK},
	{"manual_idle", 1000, {5, 12, 0, 6, 0, 0}, {5, 14, 0, 7, 0, 0}, {5, 12, 0, 6, 0, 0}},
	{"cell_idle", 1000, {0, 4, 0, 0, 0, 0}, {1, 5, 0, 0, 0, 0}, {0, 4, 0, 0, 0, 0}},
	{"cell_idle_drop_skate_to_idle_ground", 600, {0, 4, 0, 0, 0, 0}, {10, 0, 0, 0, 0, 0}, REST},
	{"fall_landing_front_rotate_01", 1000, RIDE, {50, -20, 0, 0, 20, 0}, FALLEN},
	{"fall_landing_back_rotate_01", 1000, RIDE, {50, 20, 0, 0, -20, 0}, FALLEN},
	{"fall_left_side_01", 1000, RIDE, {50, 0, 20, 0, 20, 0}, FALLEN},
	{"fall_right_side_01", 1000, RIDE, {50, 0, -20, 0, -20, 0}, FALLEN},
	// Leaning forward over the board's nose, where the manual leans back.
	{"nose_grab", 600, TUCK, {40, -12, 0, 30, 0, 0}, TUCK},
	{"nose_manual", 1000, {5, -12, 0, 6, 0, 0}, {5, -14, 0, 7, 0, 0}, {5, -12, 0, 6, 0, 0}},
};

//! The grind types' entry clips, backside and frontside: every one rides the rail crouched, legs apart.
const char* const GRIND_ENTRIES[] = {
	"bs_jump_landing_to_50-50_idle", "fs_jump_landing_to_50-50_idle", "ollie_jump_landing_to_five_o",
	"fs_jump_landing_to_nose_grind", "bs_jump_landing_to_boardslide", "fs_jump_landing_to_boardslide",
	"bs_jump_landing_to_bs_tailslide_idle", "fs_jump_landing_to_tailslide", "bs_jump_landing_to_noseslide",
	"fs_jump_landing_to_noseslide", "bs_jump_landing_to_bluntslide", "fs_jump_landing_to_bluntslide",
	"bs_jump_landing_to_noseblunt", "fs_jump_landing_to_noseblunt", "bs_jump_landing_to_crooked_grind",
	"fs_jump_landing_to_crooked_grind", "bs_jump_landing_to_feeble_grind", "fs_jump_landing_to_feeble_grind",
	"bs_jump_landing_to_smith_grind", "fs_jump_landing_to_smith_grind",
};

//! The lip tricks' clips, by the trick the stick chose: the stall on the coping, its wobble when the balance is
//! lost, the fall off it and the drop back in. The skater stalls crouched over its board, which leans up
//! against the coping.
struct LipClipNames
{
	const char* entry;
	const char* unbalanced;
	const char* fall;
	const char* exit;
};
const LipClipNames LIP_CLIPS[] = {
	{"lips_idle_ground_to_invert_idle", "lips_invert_unbalanced", "lips_invert_fall",
	 "lips_invert_idle_to_idle_ground_skate_speed_02"},
	{"idle_ground_extended_to_bs_boneless", "lips_bs_boneless_unbalanced", "lips_bs_boneless_fall",
	 "idle_ground_extended_to_bs_boneless_balance_return"},
	{"lips_idle_ground_to_noseblunt_idle", "lips_noseblunt_unbalanced", "lips_noseblunt_fall",
	 "lips_noseblunt_to_idle_ground_skate_speed_02"},
	{"lips_idle_ground_to_blunt_to_fakie_idle", "lips_blunt_to_fakie_unbalanced", "lips_blunt_to_fakie_fall",
	 "lips_blunt_to_fakie_to_idle_ground_skate_speed_02"},
};
const Pose STALL{18, 0, 0, 12, 0, 0}, WOBBLE{18, 0, 10, 12, 6, 0};

//! The parts of the figure (boxes on the model's origin, nose along -y).
struct Part
{
	const char* name;
	fixtures::bdae::Box box;
};
const Part BOARD{"board", {{-10, -40, 6}, {10, 40, 10}}}, LEGS{"legs", {{-12, -8, 10}, {12, 8, 80}}},
	BODY{"body", {{-16, -10, 80}, {16, 10, 140}}},
	// The head leans forward (-y) a little so that front and back differ.
	HEAD{"head", {{-9, -13, 140}, {9, 5, 160}}};

fixtures::bdae::Vec3 centreOf(const fixtures::bdae::Box& box)
{
	return {(box.min.x + box.max.x) / 2, (box.min.y + box.max.y) / 2, (box.min.z + box.max.z) / 2};
}

//! One part's position over the whole timeline, keyed at each clip's start, middle and end.
class Track
{
public:
	explicit Track(const Part& part) : m_node(std::string(part.name) + "-node"), m_rest(centreOf(part.box)) {}
	void key(int32_t timeMs, float x, float y, float z)
	{
		m_times.push_back(timeMs);
		m_values.insert(m_values.end(), {m_rest.x + x, m_rest.y + y, m_rest.z + z});
	}
	fixtures::bdae::Animation animation() const
	{
		return fixtures::bdae::Animation::keyed(m_node + "-moves", m_node, POSITION, m_times, m_values);
	}

private:
	std::string m_node;
	fixtures::bdae::Vec3 m_rest;
	std::vector<int32_t> m_times;
	std::vector<float> m_values;
};

//! Every clip back to back on one timeline (a millisecond apart, so no key is shared), each part's motion keyed.
void addClips(fixtures::bdae::Scene& scene)
{
	std::vector<ClipMotion> clips(std::begin(CLIPS), std::end(CLIPS));
	for (const char* grind : GRIND_ENTRIES)
		clips.push_back({grind, 600, RIDE, GRIND, GRIND});
	for (const LipClipNames& lip : LIP_CLIPS)
	{
		clips.push_back({lip.entry, 400, RIDE, STALL, STALL});
		clips.push_back({lip.unbalanced, 600, STALL, WOBBLE, STALL});
		clips.push_back({lip.fall, 800, STALL, FALLEN, FALLEN});
		clips.push_back({lip.exit, 400, STALL, RIDE, FAST});
	}
	Track body(BODY), head(HEAD), board(BOARD), legs(LEGS);
	int32_t time = 0;
	for (const ClipMotion& clip : clips)
	{
		scene.clips.push_back({clip.name, time, time + clip.lengthMs});
		const std::pair<int32_t, Pose> keys[] = {
			{time, clip.start}, {time + clip.lengthMs / 2, clip.middle}, {time + clip.lengthMs, clip.end}};
		for (const auto& k : keys)
		{
			const Pose& p = k.second;
			body.key(k.first, p.bodySide, p.bodyBack, -p.bodyDown);
			head.key(k.first, p.bodySide, p.bodyBack, -p.bodyDown);
			board.key(k.first, p.boardSide, 0, p.boardUp);
			legs.key(k.first, 0, p.stride, 0);
		}
		time += clip.lengthMs + 1;
	}
	for (const Track* track : {&body, &head, &board, &legs})
		scene.animations.push_back(track->animation());
}

//! The box made `factor` times as wide (x) and deep (y) around its centre, its height kept.
fixtures::bdae::Box widened(const fixtures::bdae::Box& box, float factor)
{
	const fixtures::bdae::Vec3 c = centreOf(box);
	const float halfX = (box.max.x - box.min.x) / 2 * factor, halfY = (box.max.y - box.min.y) / 2 * factor;
	return {{c.x - halfX, c.y - halfY, box.min.z}, {c.x + halfX, c.y + halfY, box.max.z}};
}

//! Turns the body's box into a skin over the joint "body" (the body's node): every vertex wholly on it, bound
//! where the node rests (the box's vertices are already relative to it), worn by a node of its own. The joint's
//! box, which the engine culls the body by, is the body's own in the joint's space, round the node.
void skinTheBody(fixtures::bdae::Scene& scene)
{
	namespace bdae = fixtures::bdae;
	bdae::Node* body = nullptr;
	for (bdae::Node& node : scene.visualScenes[0].nodes)
		if (node.name == BODY.name)
			body = &node;
	const std::string mesh = std::string("#") + BODY.name + "-mesh";
	const bdae::Geometry* geometry = nullptr;
	for (const bdae::Geometry& g : scene.geometries)
		if ("#" + g.id == mesh)
			geometry = &g;
	if (body == nullptr || geometry == nullptr)
		return;
	bdae::Controller skin;
	skin.id = std::string(BODY.name) + "-skin";
	skin.skin.source = mesh;
	skin.skin.joints = {BODY.name};
	skin.skin.bindPoses = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
	skin.skin.weights = {1.f};
	const size_t vertices = geometry->mesh.sources[0].floats.size() / 3;
	for (size_t i = 0; i < vertices; ++i)
	{
		skin.skin.vcount.push_back(1);
		skin.skin.v.insert(skin.skin.v.end(), {0, 0}); // joint 0, weight 0
	}
	skin.skin.jointBoxes = {geometry->mesh.box};
	scene.controllers.push_back(skin);
	bdae::Node wearer;
	wearer.id = std::string(BODY.name) + "-wearer";
	wearer.name = wearer.id;
	bdae::Instance worn = bdae::Instance::of(bdae::IT_CONTROLLER, "#" + skin.id);
	worn.materials = body->instances[0].materials;
	wearer.instances = {worn};
	body->sid = BODY.name;
	body->instances.clear();
	scene.visualScenes[0].nodes.push_back(wearer);
}

fixtures::bdae::Scene figure(const Character& c)
{
	const fixtures::bdae::Color deck{150, 100, 50, 255};
	fixtures::bdae::Scene scene = fixtures::level::piecesScene({
		{BOARD.name, "", BOARD.box, deck, {}},
		{LEGS.name, "", widened(LEGS.box, c.legs), c.trousers, {}},
		{BODY.name, "", widened(BODY.box, c.shoulders), c.shirt, {}},
		{HEAD.name, "", widened(HEAD.box, c.head), c.skin, {}},
	});
	skinTheBody(scene);
	return scene;
}
} // namespace

void addSkaterFigures(DemoFolder& folder)
{
	for (const Character& character : CHARACTERS)
		folder.add(character.model, fixtures::bdae::writeBdae(figure(character)));
	// Every character's clips, in the one animation library the skater loads with its model: the parts have
	// the same names in every figure.
	const fixtures::bdae::Color grey{128, 128, 128, 255};
	fixtures::bdae::Scene clips = figure({"", grey, grey, grey, 1.0f, 1.0f, 1.0f});
	addClips(clips);
	folder.add(SKATER_CLIPS, fixtures::bdae::writeBdae(clips));
	// The cut scenes' cellphone: a dark slab held at the hand's height.
	folder.add("cell_cinematic.bdae", fixtures::bdae::writeBdae(fixtures::level::piecesScene(
		{{"cellphone", "", {{14, -2, 100}, {18, 2, 110}}, {20, 20, 30, 255}, {}}})));
}
