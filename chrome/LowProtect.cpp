#include "LowProtect.h"

#include "CaptionColour.h"

namespace reso::chrome
{
void lowProtect (Face& face, const LowProtectModel& model)
{
    face.group = "low_protect";
    const auto& m = model.mode;
    // The caption still answers hover and press while bypassed.
    face.label ("LOW PROTECT etiket", 252, 504, "LOW PROTECT", captionColour (m, 0xFFBE26), 9, 'L');
    face.text ("LOW PROTECT deger", 440, 504, model.text, 9, model.bypassed ? 0x8C8A85 : 0xEDE9E1, 4, 'R', 1);
    slider2 (face, "LOW PROTECT", 252, 526, 188, model.value, false, ! model.bypassed, 0, 12, m, 0xFFBE26);
}

juce::Rectangle<float> lowProtectHit()
{
    return { 246, 516, 200, 22 };
}

// One unit below the drawn track centre (526); the hit area is what users aim at.
Track lowProtectTrack()
{
    return { 252, 527, 188 };
}

juce::Rectangle<float> lowProtectValueBox()
{
    return { 368, 499, 72, 20 };
}
} // namespace reso::chrome
