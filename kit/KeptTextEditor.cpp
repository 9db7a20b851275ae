#include "KeptTextEditor.h"

namespace dravik::ui
{
KeptTextEditor::KeptTextEditor()
{
    juce::Desktop::getInstance().addFocusChangeListener (this);
}

KeptTextEditor::~KeptTextEditor()
{
    juce::Desktop::getInstance().removeFocusChangeListener (this);
}

void KeptTextEditor::focusGained (FocusChangeType cause)
{
    holding = true;
    juce::TextEditor::focusGained (cause);
}

void KeptTextEditor::focusLost (FocusChangeType cause)
{
    holding = false;
    juce::TextEditor::focusLost (cause);
}

// Runs after the change, from the message loop: an ordinary loss has already
// reached focusLost by then, so only a hand-back that skipped it finds the
// field still holding.
void KeptTextEditor::globalFocusChanged (juce::Component* focused)
{
    if (! holding || focused == nullptr || focused == this)
        return;

    if (! isShowing() || (keepable && ! keepable()))
    {
        holding = false;
        return;
    }

    if (focused->getTopLevelComponent() == getTopLevelComponent())
        grabKeyboardFocus();
}
} // namespace dravik::ui
