// State shadowing on the real driver: repeated materials and bindings send nothing, renderers set and reset
// exactly their state, and the driver resynchronises after foreign OpenGL calls.
#include "GLESDriverTestSupport.h"
#include "../../LogCapture.h"

namespace zaz
{
namespace test
{
namespace
{
using video::CGLCallRecorder;

// The fixture keeps a frame open around each test and draws one triangle at a time with a chosen
// material. Tests then judge the driver in two ways: by the OpenGL calls counted since the last
// CGLCallRecorder::reset(), which shows what was skipped, and by state read back with glGet, which
// shows what OpenGL really holds. The helpers that query a texture unit change the active unit, so
// they must put it back before the driver works on.
class StateShadowing : public GLESDriverTest
{
protected:
	void SetUp() override
	{
		GLESDriverTest::SetUp();
		Driver->beginScene();
		First = Driver->addTexture(core::dimension2d<s32>(4, 4), "first");
		Second = Driver->addTexture(core::dimension2d<s32>(4, 4), "second");
	}
	// The frame opened in SetUp is closed before the base fixture's teardown, while the driver
	// still exists; with no driver there is no frame to close.
	void TearDown() override
	{
		if (Driver)
			Driver->endScene();
		GLESDriverTest::TearDown();
	}

	// Sends one indexed triangle with the material. Tests read state only after this call, so they
	// hold whether the driver applies a material in setMaterial or at the draw itself.
	void draw(const video::SMaterial& material)
	{
		Driver->setMaterial(material);
		video::S3DVertex vertices[3] = {
		    video::S3DVertex(0.f, 0.f, 0.f, 0.f, 0.f, 1.f, video::SColor(255, 255, 255, 255), 0.f, 0.f),
		    video::S3DVertex(1.f, 0.f, 0.f, 0.f, 0.f, 1.f, video::SColor(255, 255, 255, 255), 1.f, 0.f),
		    video::S3DVertex(0.f, 1.f, 0.f, 0.f, 0.f, 1.f, video::SColor(255, 255, 255, 255), 0.f, 1.f)};
		const u16 indices[3] = {0, 1, 2};
		// The numbers are the vertex range 0 to 3, with the end excluded, and a count of one
		// triangle for the three indices.
		Driver->drawVertexPrimitiveList(vertices, indices, 0, 3, 1, video::EVT_STANDARD, scene::EPT_TRIANGLES,
		                                video::EIT_16BIT, nullptr);
	}

	// Both layers get a texture for every type, even for types that use one layer. A second unit
	// left on by an earlier material therefore has a texture to work with, and only the renderer
	// decides whether it is used.
	video::SMaterial material(video::E_MATERIAL_TYPE type) const
	{
		video::SMaterial m;
		m.setMaterialType(type);
		m.setTexture(0, First);
		m.setTexture(1, Second);
		return m;
	}

	//! Reads a unit's texture environment and puts back the unit the driver has active.
	GLint texEnv(GLenum unit, GLenum parameter)
	{
		// glGetTexEnviv answers for the active unit only, so the wanted unit must be selected
		// first.
		glActiveTexture(unit);
		GLint value = 0;
		glGetTexEnviv(GL_TEXTURE_ENV, parameter, &value);
		// The shadow's own record says which unit to restore. If another unit stayed active,
		// shadow and OpenGL would disagree, and later calls that rely on the shadow could reach
		// the wrong unit.
		glActiveTexture(Driver->getExtensionHandler().ShadowState.ActiveTexture);
		return value;
	}

	// Same select, read and restore sequence as texEnv, but through the float query, so that the
	// scale compares directly with values such as 4.f.
	GLfloat rgbScale(GLenum unit)
	{
		glActiveTexture(unit);
		GLfloat value = 0.f;
		glGetTexEnvfv(GL_TEXTURE_ENV, GL_RGB_SCALE, &value);
		glActiveTexture(Driver->getExtensionHandler().ShadowState.ActiveTexture);
		return value;
	}

	video::ITexture* First = nullptr;
	video::ITexture* Second = nullptr;
};

TEST_F(StateShadowing, SameMaterialTwiceSendsNoStateAgain)
{
	// A two-layer material involves the combiners of the second unit too, so the zero counts below
	// cover more than the first stage.
	const video::SMaterial m = material(video::EMT_SOLID_2_LAYER);
	draw(m);
	// The first draw may send whatever the material needs. Clearing the counters here leaves only
	// the second draw in the counts.
	CGLCallRecorder::reset();
	draw(m);
	EXPECT_EQ(calls(CGLCallRecorder::EGC_TexEnvi), 0u);
	EXPECT_EQ(calls(CGLCallRecorder::EGC_TexEnvf), 0u);
	EXPECT_EQ(calls(CGLCallRecorder::EGC_Enable), 0u);
	EXPECT_EQ(calls(CGLCallRecorder::EGC_Disable), 0u);
	EXPECT_EQ(calls(CGLCallRecorder::EGC_BindTexture), 0u);
	EXPECT_EQ(calls(CGLCallRecorder::EGC_Materialfv), 0u);
	// One draw call shows that the second triangle did reach OpenGL; without this line, a dropped
	// draw would also satisfy the zero counts above.
	EXPECT_EQ(calls(CGLCallRecorder::EGC_DrawElements), 1u);
}

TEST_F(StateShadowing, RebindingTheBoundTextureSendsNoBind)
{
	// This first call binds the texture and sends any parameters still waiting, so that the
	// repeated call after the reset has nothing left to do.
	ASSERT_TRUE(Driver->setTexture(0, First));
	CGLCallRecorder::reset();
	EXPECT_TRUE(Driver->setTexture(0, First));
	EXPECT_EQ(CGLCallRecorder::total(), 0u);
	// A changed sampling parameter is sent at the next bind, and only that one.
	First->setWrapS(video::ETC_MIRROR);
	// The counters still stand at zero from the check above. First is still bound, so the new wrap
	// mode goes out without another glBindTexture.
	EXPECT_TRUE(Driver->setTexture(0, First));
	EXPECT_EQ(calls(CGLCallRecorder::EGC_TexParameteri), 1u);
	EXPECT_EQ(calls(CGLCallRecorder::EGC_BindTexture), 0u);
	GLint wrap = 0;
	glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
	EXPECT_EQ(wrap, GL_MIRRORED_REPEAT_OES);
	// Stage 4 is refused with false; a caller has to look at the result to know that nothing was
	// set.
	EXPECT_FALSE(Driver->setTexture(4, First));
}

TEST_F(StateShadowing, LightmapSetsItsCombinersAndResetsThem)
{
	draw(material(video::EMT_LIGHTMAP));
	EXPECT_EQ(rgbScale(GL_TEXTURE1), 1.f);
	// The first unit passes its texture on unchanged, the second multiplies it by the lightmap and
	// then by the scale. With M4, a texel of 0.5 under a lightmap value of 0.4 gives 0.5 x 0.4 x 4
	// = 0.8.
	draw(material(video::EMT_LIGHTMAP_M4));
	EXPECT_EQ(texEnv(GL_TEXTURE0, GL_TEXTURE_ENV_MODE), GL_REPLACE);
	EXPECT_EQ(texEnv(GL_TEXTURE1, GL_TEXTURE_ENV_MODE), GL_COMBINE);
	EXPECT_EQ(texEnv(GL_TEXTURE1, GL_COMBINE_RGB), GL_MODULATE);
	EXPECT_EQ(texEnv(GL_TEXTURE1, GL_SRC0_RGB), GL_PREVIOUS);
	EXPECT_EQ(texEnv(GL_TEXTURE1, GL_SRC1_RGB), GL_TEXTURE);
	EXPECT_EQ(texEnv(GL_TEXTURE1, GL_SRC1_ALPHA), GL_PREVIOUS);
	EXPECT_EQ(rgbScale(GL_TEXTURE1), 4.f);

	CGLCallRecorder::reset();
	draw(material(video::EMT_LIGHTMAP_M4));
	EXPECT_EQ(calls(CGLCallRecorder::EGC_TexEnvi) + calls(CGLCallRecorder::EGC_TexEnvf), 0u);

	// SOLID must take back the scale as well as the mode: a scale of 4 left in the second unit
	// would brighten the next material that combines there.
	draw(material(video::EMT_SOLID));
	EXPECT_EQ(texEnv(GL_TEXTURE0, GL_TEXTURE_ENV_MODE), GL_MODULATE);
	EXPECT_EQ(texEnv(GL_TEXTURE1, GL_TEXTURE_ENV_MODE), GL_MODULATE);
	EXPECT_EQ(rgbScale(GL_TEXTURE1), 1.f);
	// The enable flag of GL_TEXTURE_2D belongs to each unit, so unit 1 has to be active for this
	// query, and the driver's unit is restored after it.
	glActiveTexture(GL_TEXTURE1);
	EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D)) << "SOLID switches the second stage off";
	glActiveTexture(Driver->getExtensionHandler().ShadowState.ActiveTexture);
}

TEST_F(StateShadowing, AlphaChannelBlendsAndSolidStopsIt)
{
	// These factors weigh the new colour by its alpha and the old by the rest: alpha 0.25 gives
	// 0.25 x new + 0.75 x old.
	draw(material(video::EMT_TRANSPARENT_ALPHA_CHANNEL));
	EXPECT_TRUE(glIsEnabled(GL_BLEND));
	GLint source = 0, destination = 0;
	glGetIntegerv(GL_BLEND_SRC, &source);
	glGetIntegerv(GL_BLEND_DST, &destination);
	EXPECT_EQ(source, GL_SRC_ALPHA);
	EXPECT_EQ(destination, GL_ONE_MINUS_SRC_ALPHA);
	EXPECT_EQ(texEnv(GL_TEXTURE0, GL_TEXTURE_ENV_MODE), GL_COMBINE);
	EXPECT_EQ(texEnv(GL_TEXTURE0, GL_COMBINE_ALPHA), GL_REPLACE);
	EXPECT_EQ(texEnv(GL_TEXTURE0, GL_SRC0_ALPHA), GL_TEXTURE);
	// Starts at the opposite of the expected value, so a query that writes nothing fails the
	// check. The later read works the same way, since the variable then holds GL_FALSE.
	GLboolean depthWrites = GL_TRUE;
	glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
	EXPECT_EQ(depthWrites, GL_FALSE) << "transparent materials do not write depth";

	draw(material(video::EMT_SOLID));
	EXPECT_FALSE(glIsEnabled(GL_BLEND));
	EXPECT_EQ(texEnv(GL_TEXTURE0, GL_TEXTURE_ENV_MODE), GL_MODULATE);
	glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
	EXPECT_EQ(depthWrites, GL_TRUE);

	// The REF variant rejects fragments by the alpha test instead of blending them. SOLID is drawn
	// before and after it, so both the switching on and the switching off are seen.
	draw(material(video::EMT_TRANSPARENT_ALPHA_CHANNEL_REF));
	EXPECT_TRUE(glIsEnabled(GL_ALPHA_TEST));
	EXPECT_FALSE(glIsEnabled(GL_BLEND));
	draw(material(video::EMT_SOLID));
	EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));
}

// Each renderer's texture environment of unit 0 and its blending, read back from OpenGL, material after
// material in the order of the rows (a row sees what the rows before it left where it sets nothing).
TEST_F(StateShadowing, EachRendererSetsItsTextureEnvironmentAndBlending)
{
	// No OpenGL name or scale in the rows is -1, so the marker cannot be mistaken for an expected
	// value. It serves the float scale column too, where it compares as -1.f.
	const GLint X = -1; // not set by this renderer: not compared
	const struct
	{
		video::E_MATERIAL_TYPE type;
		// The packed integers pass through a float without loss, as they stay below 2^24. For
		// example, 4 << 16 | 6 << 8 | 7 is 263687: scale 4, source code 6 (GL_SRC_ALPHA),
		// destination code 7 (GL_ONE_MINUS_SRC_ALPHA). The destination code 99 comes out as
		// GL_ZERO.
		f32 parameter;
		u32 flags2D; // EMF_2D_USE_VERTEX_ALPHA and EMF_2D_USE_TEXTURE_ALPHA set
		// Rows whose mode is GL_MODULATE leave the combiner columns at X, because OpenGL uses
		// those parameters only in GL_COMBINE mode.
		GLint mode, combineRgb, source0Rgb, source1Rgb, combineAlpha, source0Alpha;
		f32 scale;
		bool blend;
		GLint blendSource, blendDestination;
	} rows[] = {
	    {video::EMT_SOLID, 0, 0, GL_MODULATE, X, X, X, X, X, 1.f, false, X, X},
	    {video::EMT_TRANSPARENT_ADD_COLOR, 0, 0, GL_MODULATE, X, X, X, X, X, 1.f, true,
	     GL_SRC_ALPHA, GL_ONE},
	    {video::EMT_TRANSPARENT_ALPHA_CHANNEL, 0, 0, GL_COMBINE, GL_MODULATE, GL_TEXTURE,
	     GL_PREVIOUS, GL_REPLACE, GL_TEXTURE, 1.f, true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
	    {video::EMT_TRANSPARENT_VERTEX_ALPHA, 0, 0, GL_COMBINE, GL_MODULATE, GL_PRIMARY_COLOR,
	     GL_TEXTURE, GL_REPLACE, GL_PRIMARY_COLOR, 1.f, true, GL_ONE, GL_ONE_MINUS_SRC_ALPHA},
	    // The vertex-alpha renderer left the alpha combiner modulating texture alpha; adding leaves it so.
	    // Parameters: colour scale << 16 | source code << 8 | destination code.
	    {video::EMT_ONETEXTURE_BLEND, f32(1 << 16 | 1 << 8 | 1), 0, GL_COMBINE, GL_MODULATE,
	     GL_TEXTURE, GL_PREVIOUS, GL_MODULATE, GL_TEXTURE, 1.f, true, GL_ONE, GL_ONE},
	    {video::EMT_ONETEXTURE_BLEND, f32(1 << 16 | 4 << 8 | 6), 0, GL_COMBINE, GL_MODULATE,
	     GL_TEXTURE, GL_PRIMARY_COLOR, GL_REPLACE, GL_TEXTURE, 1.f, true, GL_SRC_COLOR, GL_SRC_ALPHA},
	    {video::EMT_ONETEXTURE_BLEND, f32(4 << 16 | 6 << 8 | 7), 0, GL_COMBINE, GL_MODULATE,
	     GL_TEXTURE, GL_PRIMARY_COLOR, GL_REPLACE, GL_TEXTURE, 4.f, true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
	    {video::EMT_ONETEXTURE_BLEND, f32(2 << 16 | 2 << 8 | 0), 0, GL_COMBINE, GL_MODULATE,
	     GL_TEXTURE, GL_PREVIOUS, X, X, 2.f, true, GL_DST_COLOR, GL_ZERO},
	    {video::EMT_ONETEXTURE_BLEND, f32(1 << 16 | 10 << 8 | 99), 0, GL_COMBINE, GL_MODULATE,
	     GL_TEXTURE, GL_PRIMARY_COLOR, GL_REPLACE, GL_TEXTURE, 1.f, true, GL_SRC_ALPHA_SATURATE, GL_ZERO},
	    {video::EMT_TRANSPARENT_TEXTURE_VERTEX_ALPHA, 0, 0, GL_MODULATE, X, X, X, X, X, 1.f, true,
	     GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
	    {video::EMT_2D_ALPHA, 0, video::EMF_2D_USE_TEXTURE_ALPHA, GL_COMBINE, GL_MODULATE, GL_TEXTURE,
	     GL_PRIMARY_COLOR, GL_REPLACE, GL_TEXTURE, X, true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
	    {video::EMT_2D_ALPHA, 0, video::EMF_2D_USE_VERTEX_ALPHA, GL_COMBINE, GL_MODULATE, GL_TEXTURE,
	     GL_PRIMARY_COLOR, GL_REPLACE, GL_PRIMARY_COLOR, X, true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
	    {video::EMT_2D_ALPHA, 0, video::EMF_2D_USE_VERTEX_ALPHA | video::EMF_2D_USE_TEXTURE_ALPHA, GL_MODULATE,
	     X, X, X, X, X, X, true, GL_SRC_ALPHA,
	     GL_ONE_MINUS_SRC_ALPHA},
	    {video::EMT_SOLID, 0, 0, GL_MODULATE, X, X, X, X, X, 1.f, false, X, X},
	};
	// The rows share one driver and one frame, so a row moved or inserted can change what a later
	// row finds. The closing SOLID row checks that the blending of the 2D rows is switched off
	// again.
	for (size_t i = 0; i < sizeof rows / sizeof rows[0]; ++i)
	{
		const auto& row = rows[i];
		SCOPED_TRACE(i);
		video::SMaterial m = material(row.type);
		m.setMaterialTypeParam(0, row.parameter);
		// Each flag is written for every row, on or off, so the defaults of SMaterial play no part
		// in the result.
		for (video::E_MATERIAL_FLAG flag : {video::EMF_2D_USE_VERTEX_ALPHA, video::EMF_2D_USE_TEXTURE_ALPHA})
			m.setFlag(flag, (row.flags2D & flag) != 0);
		draw(m);
		EXPECT_EQ(texEnv(GL_TEXTURE0, GL_TEXTURE_ENV_MODE), row.mode);
		const struct
		{
			GLenum parameter;
			GLint expected;
		} environment[] = {{GL_COMBINE_RGB, row.combineRgb},     {GL_SRC0_RGB, row.source0Rgb},
		                   {GL_SRC1_RGB, row.source1Rgb},        {GL_COMBINE_ALPHA, row.combineAlpha},
		                   {GL_SRC0_ALPHA, row.source0Alpha}};
		for (const auto& e : environment)
			if (e.expected != X)
			{
				EXPECT_EQ(texEnv(GL_TEXTURE0, e.parameter), e.expected) << std::hex << e.parameter;
			}
		if (row.scale != X)
		{
			EXPECT_EQ(rgbScale(GL_TEXTURE0), row.scale);
		}
		EXPECT_EQ(bool(glIsEnabled(GL_BLEND)), row.blend);
		// Without blending the factors have no effect, and the rows concerned hold X there, which
		// the comparisons below would not skip.
		if (!row.blend)
			continue;
		GLint source = 0, destination = 0;
		glGetIntegerv(GL_BLEND_SRC, &source);
		glGetIntegerv(GL_BLEND_DST, &destination);
		EXPECT_EQ(source, row.blendSource);
		EXPECT_EQ(destination, row.blendDestination);
	}
}

// The two-layer renderers' second unit, read back from OpenGL, each followed by SOLID, which must undo it.
TEST_F(StateShadowing, TwoLayerRenderersSetTheSecondUnitAndSolidUndoesIt)
{
	const GLint X = -1; // not set by this renderer: not compared
	const struct
	{
		video::E_MATERIAL_TYPE type;
		// GL_INTERPOLATE gives source0 x a + source1 x (1 - a), with a taken from source 2 through
		// operand 2. For SOLID_2_LAYER a is the vertex alpha: 0.25 shows a quarter of the first
		// layer and three quarters of the second. GL_ADD_SIGNED adds and subtracts 0.5, so a
		// detail texel of 0.5 leaves the base as it was.
		GLint combineRgb, source0Rgb, source1Rgb, source2Rgb, operand2Rgb, source0Alpha;
		bool blend;
	} rows[] = {
	    {video::EMT_SOLID_2_LAYER, GL_INTERPOLATE, GL_PREVIOUS, GL_TEXTURE, GL_PRIMARY_COLOR, GL_SRC_ALPHA,
	     GL_PRIMARY_COLOR, false},
	    {video::EMT_SOLID_2_LAYER_DECAL, GL_INTERPOLATE, GL_TEXTURE, GL_PREVIOUS, GL_TEXTURE, GL_SRC_ALPHA,
	     GL_PRIMARY_COLOR, false},
	    {video::EMT_DETAIL_MAP, GL_ADD_SIGNED, GL_PREVIOUS, GL_TEXTURE, X, X, X, false},
	    {video::EMT_REFLECTION_2_LAYER, GL_ADD, GL_PREVIOUS, GL_TEXTURE, X, X, X, false},
	    {video::EMT_TRANSPARENT_REFLECTION_2_LAYER, GL_ADD, GL_PREVIOUS, GL_TEXTURE, X, X, X, true},
	};
	for (const auto& row : rows)
	{
		SCOPED_TRACE(row.type);
		draw(material(row.type));
		EXPECT_EQ(texEnv(GL_TEXTURE1, GL_TEXTURE_ENV_MODE), GL_COMBINE);
		const struct
		{
			GLenum parameter;
			GLint expected;
		} environment[] = {{GL_COMBINE_RGB, row.combineRgb}, {GL_SRC0_RGB, row.source0Rgb},
		                   {GL_SRC1_RGB, row.source1Rgb},    {GL_SRC2_RGB, row.source2Rgb},
		                   {GL_OPERAND2_RGB, row.operand2Rgb}, {GL_SRC0_ALPHA, row.source0Alpha}};
		for (const auto& e : environment)
			if (e.expected != X)
			{
				EXPECT_EQ(texEnv(GL_TEXTURE1, e.parameter), e.expected) << std::hex << e.parameter;
			}
		EXPECT_EQ(bool(glIsEnabled(GL_BLEND)), row.blend);
		if (row.blend)
		{
			GLint source = 0, destination = 0;
			glGetIntegerv(GL_BLEND_SRC, &source);
			glGetIntegerv(GL_BLEND_DST, &destination);
			// These factors give new + old x (1 - new), which brightens without passing 1: 0.5
			// over 0.5 becomes 0.75.
			EXPECT_EQ(source, GL_ONE);
			EXPECT_EQ(destination, GL_ONE_MINUS_SRC_COLOR);
		}

		draw(material(video::EMT_SOLID));
		EXPECT_EQ(texEnv(GL_TEXTURE1, GL_TEXTURE_ENV_MODE), GL_MODULATE);
		// GL_MODULATE ignores operand 2, but the interpolating rows changed it to GL_SRC_ALPHA,
		// and a leftover would show only in a later material that combines three sources.
		EXPECT_EQ(texEnv(GL_TEXTURE1, GL_OPERAND2_RGB), GL_SRC_COLOR);
		EXPECT_FALSE(glIsEnabled(GL_BLEND));
	}
}

TEST_F(StateShadowing, UnsupportedTypesLogEachTimeTheyBecomeCurrent)
{
	LogCapture log;
	draw(material(video::EMT_NORMAL_MAP_SOLID));
	// SOLID between the two makes each unsupported type a fresh change of material, with one
	// warning expected for each.
	draw(material(video::EMT_SOLID));
	draw(material(video::EMT_PARALLAX_MAP_SOLID));
	size_t warnings = 0;
	for (const std::string& line : log.Lines)
		warnings += line.find("Unsupported material renderer") != std::string::npos;
	EXPECT_EQ(warnings, 2u);
	// An unsupported type still has a renderer to ask; the capability value 1 is how it reports
	// itself.
	EXPECT_EQ(Driver->getMaterialRenderer(video::EMT_NORMAL_MAP_SOLID)->getRenderCapability(), 1);
}

TEST_F(StateShadowing, ResynchronisingRepairsForeignChanges)
{
	draw(material(video::EMT_SOLID));
	// Another renderer (the Flash player, the online screens) changes OpenGL behind the driver's back.
	glEnable(GL_BLEND);
	// Selecting unit 0 directly makes the two texture changes below hit the unit that is checked
	// later, whatever unit the driver had active.
	glActiveTexture(GL_TEXTURE0);
	glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
	glBindTexture(GL_TEXTURE_2D, 0);
	glEnableClientState(GL_COLOR_ARRAY);
	glDisable(GL_DEPTH_TEST);
	// Until this call the shadow still describes the SOLID state from before. A draw of the same
	// material would then find nothing to change and leave the foreign blending in place.
	Driver->resynchronizeState();
	video::SMaterial solid = material(video::EMT_SOLID);
	draw(solid);
	EXPECT_FALSE(glIsEnabled(GL_BLEND));
	EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
	EXPECT_EQ(texEnv(GL_TEXTURE0, GL_TEXTURE_ENV_MODE), GL_MODULATE);
	GLint bound = 0;
	glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
	EXPECT_NE(bound, 0);
}

TEST_F(StateShadowing, AddingALightKeepsTheWorldTransform)
{
	// OpenGL transforms a light's position by the matrix current when it is set, so the driver has
	// to keep the world matrix out of it and still have it afterwards.
	core::matrix4 world;
	world.setTranslation(core::vector3df(1.f, 2.f, 3.f));
	Driver->setTransform(video::ETS_WORLD, world);
	video::SLight light;
	light.Position = core::vector3df(0.f, 10.f, 0.f);
	Driver->addDynamicLight(light);
	EXPECT_EQ(Driver->getTransform(video::ETS_WORLD).getTranslation(), core::vector3df(1.f, 2.f, 3.f));
	EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
	GLfloat position[4] = {};
	glGetLightfv(GL_LIGHT0, GL_POSITION, position);
	// The height stays 10; had the world translation been applied, it would read 10 + 2 = 12.
	EXPECT_FLOAT_EQ(position[1], 10.f);
	Driver->deleteAllDynamicLights();
	EXPECT_FALSE(glIsEnabled(GL_LIGHT0));
	// With the lights already gone, a second removal has nothing to switch off and must send no
	// call at all.
	CGLCallRecorder::reset();
	Driver->deleteAllDynamicLights();
	EXPECT_EQ(CGLCallRecorder::total(), 0u);
}
} // namespace
} // namespace test
} // namespace zaz
