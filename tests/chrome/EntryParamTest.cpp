/*
 * Checks the target that plainEntry builds from a parameter, a label and an owning component. The
 * parameters sit on a silent processor whose log records what a host would hear. endChangeGesture
 * does not touch the parameter at once: the change arrives through the message loop, so the tests
 * run the loop before they judge which events came or stayed away.
 */
#include "EntryParam.h"
#include "HostedParameters.h"
#include "RunLoopUntil.h"

#include <gtest/gtest.h>

#include <memory>
#include <type_traits>

namespace reso::ui
{
namespace
{
// A target can be handed on but not duplicated; a change that makes it copyable stops the build
// here.
static_assert (std::is_default_constructible_v<EntryParam> && std::is_move_constructible_v<EntryParam>
               && std::is_move_assignable_v<EntryParam> && ! std::is_copy_constructible_v<EntryParam>
               && ! std::is_copy_assignable_v<EntryParam>);

class EntryTarget : public ::testing::Test
{
protected:
    // gain is created through host in its own initialiser, so host must stay declared above it.
    HostedParameters host;
    juce::AudioParameterFloat* gain = host.add ({ -24.0f, 24.0f, 0.1f });
    juce::Component owner;
};

TEST_F (EntryTarget, PlainEntryCopiesTheParametersRange)
{
    auto* freq = host.add ({ 20.0f, 20000.0f, 1.0f, 0.3f });
    const auto target = plainEntry (freq, "Hz", owner);

    EXPECT_EQ (target.parameter, freq);
    EXPECT_EQ (target.range.start, 20.0f);
    EXPECT_EQ (target.range.end, 20000.0f);
    EXPECT_EQ (target.range.interval, 1.0f);
    EXPECT_EQ (target.range.skew, 0.3f);
    EXPECT_EQ (target.label, "Hz");
    EXPECT_FALSE (target.toNormalised);
    EXPECT_FALSE (target.displayText);
    EXPECT_EQ (target.owner.get(), &owner);
    EXPECT_EQ (target.value, 0.0f);
    EXPECT_EQ (EntryParam().value, 0.0f);
}

TEST_F (EntryTarget, AppliesTheCapturedValueLaterAsOneGesture)
{
    auto target = plainEntry (gain, "dB", owner);
    target.value = 0.25f;
    target.endChangeGesture();
    // Set after the call, so it must not be used: 0.25 of the range -24 to 24 is -12, while 0.75
    // would give 12.
    target.value = 0.75f;

    EXPECT_TRUE (host.log.events.empty());
    EXPECT_EQ (gain->get(), -24.0f);

    ASSERT_TRUE (kirne::test::runLoopUntil ([this] { return host.log.events.size() >= 3; }));
    EXPECT_EQ (host.log.events, (std::vector<juce::String> { "begin", "set 0.2500", "end" }));
    EXPECT_FLOAT_EQ (gain->get(), -12.0f);
}

TEST_F (EntryTarget, NothingWhenTheOwnerIsGoneBeforeTheCallRuns)
{
    // Held by pointer so that it can be destroyed after the change is asked for and before the
    // loop runs.
    auto gone = std::make_unique<juce::Component>();
    auto target = plainEntry (gain, "dB", *gone);
    target.value = 0.5f;
    target.endChangeGesture();
    gone.reset();

    host.pump(); // a fixed time: it shows that nothing reaches the host
    EXPECT_TRUE (host.log.events.empty());
    EXPECT_EQ (gain->get(), -24.0f);
}

TEST_F (EntryTarget, MovingEmptiesTheSourcesHooksAndKeepsItsOwner)
{
    auto source = plainEntry (gain, "dB", owner);
    source.toNormalised = [] (float) { return 0.5f; };
    source.displayText = [] { return juce::String ("shown"); };
    source.value = 0.4f;

    EntryParam assigned;
    assigned = std::move (source);

    // A moved-from target must read as having no hooks, or a test for one would find a function
    // already handed on.
    EXPECT_FALSE (source.toNormalised);
    EXPECT_FALSE (source.displayText);
    EXPECT_EQ (source.owner.get(), &owner);
    EXPECT_EQ (assigned.parameter, gain);
    EXPECT_EQ (assigned.range.end, 24.0f);
    EXPECT_EQ (assigned.label, "dB");
    EXPECT_EQ (assigned.toNormalised (3.0f), 0.5f);
    EXPECT_EQ (assigned.displayText(), "shown");
    EXPECT_EQ (assigned.owner.get(), &owner);
    EXPECT_EQ (assigned.value, 0.4f);

    EntryParam constructed (std::move (assigned));
    EXPECT_FALSE (assigned.toNormalised);
    EXPECT_EQ (constructed.displayText(), "shown");
    EXPECT_EQ (constructed.value, 0.4f);
}
} // namespace
} // namespace reso::ui
