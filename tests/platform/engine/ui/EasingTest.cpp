/*
 * Checks easing curves at their ends, at hand-worked points and where they leave the 0 to 1 range.
 * The tests call Evaluate directly with a curve and a progress value and share no state.
 */
#include <gtest/gtest.h>

#include "platform/engine/ui/Easing.h"

namespace engine::ui {
namespace {

TEST(Easing, EveryCurveStartsAtZeroAndEndsAtOne) {
    // Walks the enum by number, so a curve added after InOutBounce is not covered until this bound
    // moves.
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        const auto ease = static_cast<Ease>(i);
        EXPECT_NEAR(Evaluate(ease, 0.0f), 0.0f, 1e-3f) << i;
        EXPECT_FLOAT_EQ(Evaluate(ease, 1.0f), 1.0f) << i;
        EXPECT_FLOAT_EQ(Evaluate(ease, 2.0f), 1.0f) << i;  // past the end holds the end
    }
}

TEST(Easing, KnownValues) {
    EXPECT_FLOAT_EQ(Evaluate(Ease::Linear, 0.3f), 0.3f);
    EXPECT_FLOAT_EQ(Evaluate(Ease::InQuad, 0.5f), 0.25f);
    EXPECT_FLOAT_EQ(Evaluate(Ease::OutQuad, 0.5f), 0.75f);
    EXPECT_FLOAT_EQ(Evaluate(Ease::InCubic, 0.5f), 0.125f);
    EXPECT_FLOAT_EQ(Evaluate(Ease::OutCubic, 0.5f), 0.875f);
    EXPECT_NEAR(Evaluate(Ease::OutSine, 0.5f), 0.7071f, 1e-4f);
    EXPECT_NEAR(Evaluate(Ease::OutBounce, 0.5f), 0.765625f, 1e-5f);
    for (Ease e : {Ease::InOutQuad, Ease::InOutCubic, Ease::InOutSine, Ease::InOutExpo, Ease::InOutCirc, Ease::InOutBack,
                   Ease::InOutBounce}) {
        EXPECT_NEAR(Evaluate(e, 0.5f), 0.5f, 1e-5f);
        // In-out curves mirror around (0.5, 0.5): InOutQuad gives 0.125 at 0.25 and 0.875 at 0.75,
        // which sum to 1.
        EXPECT_NEAR(Evaluate(e, 0.25f) + Evaluate(e, 0.75f), 1.0f, 1e-5f);
    }
}

TEST(Easing, BackAndElasticOvershoot) {
    EXPECT_LT(Evaluate(Ease::InBack, 0.2f), 0.0f);
    EXPECT_GT(Evaluate(Ease::OutBack, 0.8f), 1.0f);
    EXPECT_GT(Evaluate(Ease::OutElastic, 0.1f), 1.0f);
}

}  // namespace
}  // namespace engine::ui
