#pragma once

#include <Qt>

// What a key does in the search results, as the table of keys says; `none` goes on to the
// list's own handling (arrows, type-select).
enum class VKLSearchKeyCommand { none, quickLook, open, close, focusField, search, copy, cut };

VKLSearchKeyCommand searchKeyCommand(int key, Qt::KeyboardModifiers modifiers);
