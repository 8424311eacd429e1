#pragma once

// Load state of a content view's folder.
enum class VKLSpaceStatus {
    empty,    // no folder, or a folder with an empty path
    normal,   // children loaded; the view follows changes on disk
    denied,   // the children cannot be read
    notfound, // the folder does not exist
};
