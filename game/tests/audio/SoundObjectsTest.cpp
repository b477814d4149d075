// The object-based playback layer: the source pool, sound-object fades and statuses, streaming states.
#include "audio/ALSourcesPool.h"
#include "audio/CSound.h"
#include "audio/CSoundData.h"
#include "audio/StreamingSound.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

// The set shows that the 50 handles differ. None of them is 0, since 0 is the answer of a full
// pool.
TEST(SourcePool, HandsOutEverySlotOnceAndTakesThemBack)
{
	ALSourcesPool pool(50, 30);
	std::vector<unsigned> handles;
	for (int i = 0; i < 50; ++i)
		handles.push_back(pool.GetALSource());
	EXPECT_EQ(50u, std::set<unsigned>(handles.begin(), handles.end()).size());
	EXPECT_EQ(0u, std::set<unsigned>(handles.begin(), handles.end()).count(0u));
	EXPECT_EQ(0u, pool.GetALSource()) << "the 51st asks of a full pool";

	pool.ReleaseALSource(handles[7]);
	EXPECT_EQ(7, pool.GetFirstFreeTemplate());
	// The lowest free slot is handed out next, and a slot keeps its handle: slot 7 gives the same
	// number again.
	EXPECT_EQ(handles[7], pool.GetALSource());
	// Releasing 0 or an unknown handle changes nothing. The pool stays full, which
	// GetFirstFreeTemplate reports as the number of slots, 50.
	pool.ReleaseALSource(0);
	pool.ReleaseALSource(9999);
	EXPECT_EQ(50, pool.GetFirstFreeTemplate());
}

TEST(SourcePool, ReleasingTheHighestSlotFindsTheNextOneInUse)
{
	ALSourcesPool pool(10, 10);
	std::vector<unsigned> handles;
	for (int i = 0; i < 6; ++i)
		handles.push_back(pool.GetALSource());
	for (int slot : {0, 2, 4})
		pool.ReleaseALSource(handles[slot]);
	// Slots 1, 3 and 5 are in use here. Releasing 5 must search downwards past the free slot 4 and
	// stop at 3.
	pool.ReleaseALSource(handles[5]);
	EXPECT_EQ(3, pool.GetLastTemplateInUse());
	EXPECT_EQ(0, pool.GetFirstFreeTemplate());
	pool.ReleaseALSource(handles[3]);
	pool.ReleaseALSource(handles[1]);
	EXPECT_EQ(-1, pool.GetLastTemplateInUse());
	EXPECT_EQ(ALSourcesPool::TEMPLATE_AVAILABLE, pool.GetStatus(5));
}

// The handle is taken in the constructor and given back in the destructor, so the end of the block
// leaves slot 0 free again. Without a pool the object still works and holds 0.
TEST(SoundObject, TakesAHandleFromThePoolAndGivesItBack)
{
	CreateALSourcesPool();
	CSoundData data(0, 3, "sfx.wav");
	{
		CSound first(&data);
		CSound second(&data);
		EXPECT_NE(0u, first.m_sourceId);
		EXPECT_NE(first.m_sourceId, second.m_sourceId);
		EXPECT_EQ(2, g_pALSourcesPool->GetFirstFreeTemplate());
	}
	EXPECT_EQ(0, g_pALSourcesPool->GetFirstFreeTemplate());
	EXPECT_EQ(-1, g_pALSourcesPool->GetLastTemplateInUse());
	DestroyALSourcesPool();
	CSound withoutPool(&data);
	EXPECT_EQ(0u, withoutPool.m_sourceId);
}

TEST(SoundObject, AFadeOutEndsInStoppingAndAFadeInScalesTheVolume)
{
	CSound sound(nullptr);
	sound.Play(true, 1.0f, 0);
	// The fade lasts 300 ms: after two steps of 100 the sound still counts as playing, and the
	// third ends the fade.
	sound.Stop(300);
	for (int i = 0; i < 2; ++i)
		sound._performFade(100);
	EXPECT_EQ(CSound::kPlaying, sound.GetStatus()) << "the status waits for the fade";
	sound._performFade(100);
	EXPECT_EQ(CSound::kStopping, sound.GetStatus());
	EXPECT_EQ(CSound::kPlaying, sound.m_preStatus);

	sound.Play(false, 0.3f, 0);
	EXPECT_EQ(CSound::kStoppingAndWantToPlayAgain, sound.GetStatus());
	EXPECT_TRUE(sound.m_loop) << "a play while stopping changes nothing else";
	EXPECT_FLOAT_EQ(1.0f, sound.m_volume);

	CSound fading(nullptr);
	fading.Play(false, 0.8f, 1000);
	// At this point the fade factor is one half, and 0.8 x 0.5 = 0.4. The next step goes past 1000
	// ms and the factor stays at 1.
	fading._performFade(499);
	EXPECT_FLOAT_EQ(0.4f, fading.GetAbsoluteVolume());
	fading._performFade(600);
	EXPECT_FLOAT_EQ(0.8f, fading.GetAbsoluteVolume());
}

// Buffering turns into resuming on one update, and resuming is cleared on the next. The looping
// flag must survive both steps.
TEST(SoundObject, AStreamResumesOneFrameAfterBuffering)
{
	StreamingSound stream(nullptr);
	stream.Play(true, 1.0f, 0);
	EXPECT_EQ(StreamingSound::k_looping, stream.m_streamingFlags);
	stream.m_streamingFlags |= StreamingSound::k_buffering;
	stream.Update(16);
	EXPECT_EQ(StreamingSound::k_looping | StreamingSound::k_resuming, stream.m_streamingFlags);
	stream.Update(16);
	EXPECT_EQ(StreamingSound::k_looping, stream.m_streamingFlags);
	stream.Stop(0);
	stream.m_streamingFlags |= StreamingSound::k_buffering;
	stream.Update(16);
	EXPECT_NE(0, stream.m_streamingFlags & StreamingSound::k_buffering) << "only a playing stream moves on";
}
