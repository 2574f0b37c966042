/*
 * Plays short generated sounds through the players and watches play ids and reference counts. The
 * fixture selects the silent output, loads a sound and holds one reference to it; a sound being
 * played adds a reference of its own. A count back at 1 therefore shows that the player has let
 * go. The tests cover playing to the end, stopping, looping and many short sounds in a row.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <Entry.h>
#include <SimpleGameSound.h>
#include <Sound.h>
#include <SoundPlayer.h>

#include "TestEnvironment.h"
#include "WavWriter.h"

namespace {

// Plays on the silent output, which takes frames at the real rate.
class PlayerTest : public testing::Test {
protected:
	void
	SetUp() override
	{
		setenv("VARNOOK_AUDIO_OUTPUT", "null", 1);
		// 800 frames at 8000 per second last a tenth of a second, long enough to be seen playing
		// and short enough to wait for.
		std::string path = VarnookTest::WriteFile("short.wav", MediaTest::MakeWav(8000, 1, 800));
		ASSERT_EQ(get_ref_for_path(path.c_str(), &fRef), B_OK);
		fSound = new BSound(&fRef, true);
		ASSERT_EQ(fSound->InitCheck(), B_OK);
	}
	void
	TearDown() override
	{
		// TearDown also runs when an assertion stopped SetUp before the sound was created.
		if (fSound != nullptr)
			fSound->ReleaseRef();
		unsetenv("VARNOOK_AUDIO_OUTPUT");
	}

	entry_ref fRef;
	BSound* fSound = nullptr;
};

} // namespace

TEST_F(PlayerTest, SoundsPlayToTheirEndAndAreReleased)
{
	media_raw_audio_format format = fSound->Format();
	BSoundPlayer player(&format, "test");
	ASSERT_EQ(player.Start(), B_OK);
	// A started player counts as playing only once it has a sound.
	EXPECT_FALSE(player.IsPlaying());
	play_id first = player.StartPlaying(fSound);
	play_id second = player.StartPlaying(fSound, 0, 0.5f);
	ASSERT_GT(first, 0);
	ASSERT_GT(second, 0);
	EXPECT_NE(first, second);
	EXPECT_TRUE(player.IsPlaying(first));
	EXPECT_TRUE(player.IsPlaying());
	// One reference held by the fixture and one for each of the two running sounds.
	EXPECT_EQ(fSound->RefCount(), 3);

	EXPECT_EQ(player.StopPlaying(second), B_OK);
	EXPECT_FALSE(player.IsPlaying(second));
	EXPECT_EQ(player.WaitForSound(first), B_OK);
	EXPECT_FALSE(player.IsPlaying(first));
	EXPECT_FALSE(player.IsPlaying());
	EXPECT_EQ(fSound->RefCount(), 1);
	// The id of a sound that has ended no longer names anything to stop.
	EXPECT_NE(player.StopPlaying(first), B_OK);
}

TEST_F(PlayerTest, StoppingTheFlushedPlayerDropsItsSounds)
{
	BSoundPlayer player("default format");
	ASSERT_EQ(player.Start(), B_OK);
	play_id looping = player.vn_StartLooping(fSound, 1.0f);
	ASSERT_GT(looping, 0);
	// A looping sound is not waited for; it plays until stopped.
	EXPECT_EQ(player.WaitForSound(looping), B_OK);
	EXPECT_TRUE(player.IsPlaying(looping));
	// Blocks until the player has stopped and flushes what it holds, so the checks below need no
	// further wait.
	player.Stop(true, true);
	EXPECT_FALSE(player.IsPlaying(looping));
	EXPECT_EQ(fSound->RefCount(), 1);
}

TEST_F(PlayerTest, GameSoundsLoopUntilStopped)
{
	BSimpleGameSound game(&fRef);
	ASSERT_EQ(game.InitCheck(), B_OK);
	ASSERT_EQ(game.SetIsLooping(true), B_OK);
	ASSERT_EQ(game.StartPlaying(), B_OK);
	EXPECT_TRUE(game.IsPlaying());
	EXPECT_EQ(game.SetGain(0.3f), B_OK);
	EXPECT_FLOAT_EQ(game.Gain(), 0.3f);
	EXPECT_EQ(game.StopPlaying(), B_OK);
	EXPECT_FALSE(game.IsPlaying());

	// Restarting plays it again from the start.
	ASSERT_EQ(game.StartPlaying(), B_OK);
	EXPECT_TRUE(game.IsPlaying());
}

// A sound that WaitForSound saw finish has given its reference back already
// (the mixer releases it before the waiter can look).
TEST_F(PlayerTest, AFinishedSoundIsReleasedWhenTheWaitReturns)
{
	// Eight frames at 8000 per second last one millisecond, so the sound may end just as the wait
	// begins.
	std::string path = VarnookTest::WriteFile("tiny.wav", MediaTest::MakeWav(8000, 1, 8));
	entry_ref ref;
	ASSERT_EQ(get_ref_for_path(path.c_str(), &ref), B_OK);
	BSound* tiny = new BSound(&ref, true);
	ASSERT_EQ(tiny->InitCheck(), B_OK);
	media_raw_audio_format format = tiny->Format();
	BSoundPlayer player(&format, "tiny");
	ASSERT_EQ(player.Start(), B_OK);
	for (int i = 0; i < 200; i++) {
		play_id id = player.StartPlaying(tiny);
		ASSERT_GT(id, 0);
		ASSERT_EQ(player.WaitForSound(id), B_OK);
		// Read straight after the wait, with no delay: a reference given back late would show as
		// 2. The 200 rounds give such a timing error many chances to appear.
		ASSERT_EQ(tiny->RefCount(), 1) << "round " << i;
	}
	// The player stops before the last reference goes, while the player object itself still
	// exists.
	player.Stop();
	tiny->ReleaseRef();
}
