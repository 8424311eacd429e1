#include "VKLNameFilter.h"

namespace VKLNameFilter {

bool matches(const QString& name, const QString& text)
{
    // Names on disk may be decomposed while typed text is composed: both compared composed.
    return text.isEmpty() ||
           name.normalized(QString::NormalizationForm_C)
               .contains(text.normalized(QString::NormalizationForm_C), Qt::CaseInsensitive);
}

} // namespace VKLNameFilter
