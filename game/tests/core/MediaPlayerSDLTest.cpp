// The movie player over the cinema stand-in: loading, the end-of-movie event, no restart, missing files.
#include "core/ApplicationFixture.h"
#include "core/MediaPlayerSDL.h"
#include "support/TempAppFolder.h"

#include "platform/cinema.h"

#include <SDL.h>

namespace
{
int queuedMovieEnds()
{
	SDL_Event event;
	int ends = 0;
	while (SDL_PollEvent(&event))
		if (event.type == SDL_USEREVENT && event.user.code == CIN_END_OF_MOVIE_CODE)
			++ends;
	return ends;
}

class MediaPlayerSDLTest : public ApplicationFixture
{
protected:
	void SetUp() override
	{
		ApplicationFixture::SetUp();
		queuedMovieEnds();
	}
	void TearDown() override
	{
		player.DestroyMe();
		ApplicationFixture::TearDown();
	}
	TempAppFolder folder;
	MediaPlayerSDL player;
};

TEST_F(MediaPlayerSDLTest, PlayingStartsOnceAndTheEndEventStopsIt)
{
	folder.write("zlogo.m4v", std::string("movie"));
	player.playMovie("zlogo.m4v");
	EXPECT_TRUE(player.IsPlaying());
	player.playMovie("zlogo.m4v");
	EXPECT_EQ(1, queuedMovieEnds()) << "a playing movie is not restarted";
	SDLMediaPlayerEvent();
	EXPECT_FALSE(player.IsPlaying());
	EXPECT_FALSE(isMoviePlaying);
}

TEST_F(MediaPlayerSDLTest, MissingMovieIsReportedAndNothingPlays)
{
	testing::internal::CaptureStderr();
	player.playMovie("zlogo.m4v");
	EXPECT_NE(std::string::npos, testing::internal::GetCapturedStderr().find("Loading movie failed"));
	EXPECT_FALSE(player.IsPlaying());
	EXPECT_EQ(0, queuedMovieEnds());
}

TEST_F(MediaPlayerSDLTest, DestroyedPlayerPlaysNothingMore)
{
	folder.write("zlogo.m4v", std::string("movie"));
	player.DestroyMe();
	player.playMovie("zlogo.m4v");
	EXPECT_FALSE(player.IsPlaying());
}
} // namespace
