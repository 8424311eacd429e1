/*
 * Folds the tag lists of a selection into their intersection and their union in one pass, without
 * alerts.
 */
#include "VKLTagSurvey.h"

#include "VKLTagIO.h"

VKLTagSurvey VKLTagSurvey::of(const QList<QUrl>& urls, VKLTagIO& io)
{
    VKLTagSurvey survey;
    for (const QUrl& url : urls) {
        const auto names = io.readTags(url, false);
        if (!names)
            continue;
        const QSet<QString> carried(names->begin(), names->end());
        // The first readable file seeds the set: {a, b} followed by {b, c} leaves {b}.
        if (survey.common)
            survey.common->intersect(carried);
        else
            survey.common = carried;
        for (const QString& name : *names) {
            if (!survey.all.contains(name))
                survey.all.append(name);
        }
    }
    return survey;
}
