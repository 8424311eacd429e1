#pragma once

// The owner of a rename editor: told when the edit is committed or cancelled.
class VKLAutoTextViewDelegate {
public:
    virtual ~VKLAutoTextViewDelegate() = default;

    // Return, Enter, Tab or Shift-Tab: read the text, end editing and rename.
    virtual void renameEditorText() = 0;
    // Escape: put the current name back and end editing without renaming.
    virtual void renameEditorCancel() = 0;
};
