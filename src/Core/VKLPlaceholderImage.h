#pragma once

#include <QImage>

// The neutral picture that list, icon and column cells show until a thumbnail is loaded.
// Made once; safe from any thread.
const QImage& placeholderImage();
