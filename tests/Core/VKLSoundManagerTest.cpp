/*
 * Checks that the shared sound manager hands an effect's name to an injected player and returns
 * that player's answer, and that it plays nothing for the silence effect, with sounds switched off
 * or with no player set.
 */
#include "Core/VKLSoundManager.h"

#include "Core/VKLConf.h"
#include "Support/TarnixTest.h"

using tarnix::test::TarnixTest;

class VKLSoundManagerTest : public TarnixTest {
protected:
    void SetUp() override
    {
        TarnixTest::SetUp();
        // The lambda holds this fixture, so playerStarts is read at each call and a test can
        // change the answer between two plays.
        VKLSoundManager::shared().setPlayer([this](const QString& name) {
            played.append(name);
            return playerStarts;
        });
    }

    QStringList played;
    bool playerStarts = true;
};

TEST_F(VKLSoundManagerTest, PlaysTheEffectByNameWhenSoundsAreOn)
{
    EXPECT_TRUE(VKLSoundManager::shared().play(VKLSoundEffect::file_removed));
    EXPECT_TRUE(VKLSoundManager::shared().play(VKLSoundEffect::empty_trash));
    EXPECT_EQ(played, (QStringList{"file removed", "empty trash"}));
    playerStarts = false;
    EXPECT_FALSE(VKLSoundManager::shared().play(VKLSoundEffect::file_added));
}

TEST_F(VKLSoundManagerTest, SilenceAndSoundsOffNeverReachThePlayer)
{
    EXPECT_FALSE(VKLSoundManager::shared().play(VKLSoundEffect::silence));
    // The setting is tested with an effect that would otherwise reach the player.
    VKLConf::soundEffectOn().set(false);
    EXPECT_FALSE(VKLSoundManager::shared().play(VKLSoundEffect::file_added));
    EXPECT_TRUE(played.isEmpty());
}

TEST_F(VKLSoundManagerTest, WithoutAPlayerEveryEffectIsSilent)
{
    VKLSoundManager::shared().setPlayer({});
    EXPECT_FALSE(VKLSoundManager::shared().play(VKLSoundEffect::file_added));
}
