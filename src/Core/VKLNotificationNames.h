#pragma once

#include <QString>

// The program's notification vocabulary. Every post and observation uses these constants,
// never a literal of its own. Posts carry no sender; user info is keyed by VKLUserInfoKey.
namespace VKLNotificationName {

#define VKL_NOTIFICATION(name) inline const QString name = QStringLiteral(#name)

VKL_NOTIFICATION(zu_settings_terminal_app_changed);
VKL_NOTIFICATION(zu_settings_editor_app_changed);
VKL_NOTIFICATION(zu_settings_filename_fontsize_changed);
VKL_NOTIFICATION(zu_settings_default_viewtype_changed);
VKL_NOTIFICATION(zu_settings_workspace_status_bar_entry_changed);
VKL_NOTIFICATION(zu_settings_app_status_bar_entry_changed);
VKL_NOTIFICATION(zu_settings_show_icon_thumb_min_size_changed);
VKL_NOTIFICATION(zu_settings_show_icon_thumb_media_changed);
VKL_NOTIFICATION(zu_settings_current_view_border_visible_changed);
VKL_NOTIFICATION(zu_settings_show_item_brief_info_changed);
VKL_NOTIFICATION(zu_settings_calculate_all_sizes_changed);
VKL_NOTIFICATION(zu_settings_bottom_statusbar_changed);
VKL_NOTIFICATION(zu_settings_spaceview_columns_changed);
VKL_NOTIFICATION(zu_settings_column_extra_info_type_changed);
VKL_NOTIFICATION(zu_settings_sidebar_show_locations_changed);
VKL_NOTIFICATION(zu_settings_custom_hotkey_changed);
VKL_NOTIFICATION(zu_global_shortcuts_status_changed);
VKL_NOTIFICATION(zu_cached_favorite_urls_changed);
VKL_NOTIFICATION(zu_cached_pin_home_urls_changed);
VKL_NOTIFICATION(zu_cached_pin_icloud_paths_changed);
VKL_NOTIFICATION(zu_cached_pin_tags_changed);
VKL_NOTIFICATION(zu_cached_sidebar_ignore_locations_changed);
VKL_NOTIFICATION(zu_pasteboard_changed);
VKL_NOTIFICATION(zu_quick_launchers_changed);
// Posted when a scan of the installed applications has finished; nothing observes it.
VKL_NOTIFICATION(appindexes_update);

#undef VKL_NOTIFICATION

} // namespace VKLNotificationName

// Keys of a notification's user info.
namespace VKLUserInfoKey {
inline const QString urls = QStringLiteral("urls"); // list of QUrl
} // namespace VKLUserInfoKey
