/*
 * The worker initialises fontconfig at once, then blocks on a future until it hears whether an
 * application exists; only true fills the font database.
 */
#include "FontDatabasePreload.h"

#include <QFontDatabase>
#include <QStringList>
#include <fontconfig/fontconfig.h>

namespace platform {

FontDatabasePreload::FontDatabasePreload()
{
    m_thread = std::thread(&FontDatabasePreload::run, this, m_started.get_future());
}

FontDatabasePreload::~FontDatabasePreload()
{
    wait();
}

void FontDatabasePreload::applicationStarted()
{
    if (m_told)
        return;
    m_told = true;
    m_started.set_value(true);
}

void FontDatabasePreload::wait()
{
    // Without an answer the worker would block for good and the join with it.
    if (!m_told) {
        m_told = true;
        m_started.set_value(false);
    }
    if (m_thread.joinable())
        m_thread.join();
}

void FontDatabasePreload::run(std::future<bool> started)
{
    FcInit();
    if (started.get())
        QFontDatabase::families();
}

} // namespace platform
