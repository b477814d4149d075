// The cinema stand-in: loading checks the file, playing queues the end-of-movie user event at once.
#include "platform/cinema.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
// Drives the CIN_ calls against a small temporary file and checks their results and the user
// events they leave in SDL's queue. SetUp starts SDL video but not the cinema library, so each
// test calls CIN_Init itself, then loads and plays.
class Cinema : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        char pattern[] = "/tmp/skate-movie-XXXXXX";
        const int fd = mkstemp(pattern);
        ASSERT_GE(fd, 0);
        // Five bytes of plain text are enough: the tests expect this file to load, so its content
        // need not be a real movie.
        ASSERT_EQ(write(fd, "movie", 5), 5);
        close(fd);
        m_movie = pattern;
    }

    void TearDown() override
    {
        CIN_DeInit();
        SDL_Quit();
        std::remove(m_movie.c_str());
    }

    // The user events waiting in SDL's queue, taken off it; other events are dropped.
    std::vector<int> queuedUserCodes()
    {
        std::vector<int> codes;
        SDL_Event event;
        while (SDL_PollEvent(&event))
            if (event.type == SDL_USEREVENT)
                codes.push_back(event.user.code);
        return codes;
    }

    std::string m_movie;
};

TEST_F(Cinema, PlayQueuesTheEndOfMovieEvent)
{
    ASSERT_NE(CIN_Init(), 0);
    ASSERT_NE(CIN_LoadCIN(m_movie.c_str()), 0);
    // Empties the queue, so that the next reading holds only what came after this point.
    queuedUserCodes();
    EXPECT_NE(CIN_Play(), 0);
    EXPECT_EQ(queuedUserCodes(), std::vector<int>{0xE000});
    CIN_Stop();
    // The earlier reading took the end event off the queue, so this shows that stopping adds no
    // second one.
    EXPECT_TRUE(queuedUserCodes().empty());
}

TEST_F(Cinema, EachPlayEndsOnce)
{
    ASSERT_NE(CIN_Init(), 0);
    ASSERT_NE(CIN_LoadCIN(m_movie.c_str()), 0);
    queuedUserCodes();
    CIN_Play();
    CIN_Play();
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(queuedUserCodes(), (std::vector<int>{0xE000, 0xE000}));
}

TEST_F(Cinema, MissingFileOrFolderFailsToLoadAndPlaysNothing)
{
    ASSERT_NE(CIN_Init(), 0);
    EXPECT_EQ(CIN_LoadCIN("/nonexistent/zlogo.m4v"), 0);
    // A folder exists but is not a movie file, so existence alone must not let it load.
    EXPECT_EQ(CIN_LoadCIN("/tmp"), 0);
    EXPECT_EQ(CIN_LoadCIN(nullptr), 0);
    queuedUserCodes();
    EXPECT_EQ(CIN_Play(), 0);
    EXPECT_TRUE(queuedUserCodes().empty());
}

TEST_F(Cinema, LoadNeedsTheLibraryStarted)
{
    EXPECT_EQ(CIN_LoadCIN(m_movie.c_str()), 0);
    ASSERT_NE(CIN_Init(), 0);
    ASSERT_NE(CIN_LoadCIN(m_movie.c_str()), 0);
    CIN_DeInit();
    EXPECT_EQ(CIN_Play(), 0) << "de-initialising forgets the movie";
}

TEST_F(Cinema, PlayWithoutSdlEventsFailsQuietly)
{
    ASSERT_NE(CIN_Init(), 0);
    ASSERT_NE(CIN_LoadCIN(m_movie.c_str()), 0);
    // Shuts down the event queue while a movie is loaded, so the play has nowhere to put its
    // event. TearDown's second SDL_Quit is harmless.
    SDL_Quit();
    EXPECT_EQ(CIN_Play(), 0);
}
} // namespace
