/*
 * Defines the tables for placing a plug-in's editor in a host window and for getting timer and
 * file descriptor callbacks from the host. For an embedded editor the host checks the window API,
 * calls create, settles scale, size and parent, then calls show, and ends with destroy. An X11
 * editor can register its display connection's descriptor and a timer with the host, which calls
 * back through on_fd and on_timer, so the editor needs no event loop of its own.
 */
#pragma once

// The CLAP extensions of the editor window and of the host's run loop (timers and file descriptors).

#include "plugin/clap/interface/ClapCore.h"

namespace nodewharf::clap
{
constexpr const char CLAP_EXT_GUI[] = "clap.gui";
constexpr const char CLAP_EXT_TIMER_SUPPORT[] = "clap.timer-support";
constexpr const char CLAP_EXT_POSIX_FD_SUPPORT[] = "clap.posix-fd-support";

constexpr const char CLAP_WINDOW_API_X11[] = "x11";

extern "C"
{
    struct clap_window
    {
        const char* api;
        // api tells which member to read: with "x11" it is the window id in x11, not a pointer.
        union
        {
            void* cocoa;
            unsigned long x11;
            void* win32;
            void* ptr;
        };
    };

    struct clap_gui_resize_hints
    {
        bool can_resize_horizontally;
        bool can_resize_vertically;
        bool preserve_aspect_ratio;
        // Width and height of the ratio count only with preserve_aspect_ratio: 16 and 9 keep a
        // window 1600 wide at a height of 900.
        uint32_t aspect_ratio_width;
        uint32_t aspect_ratio_height;
    };

    /** Every call on the main thread. Sizes in pixels of the host's window. */
    struct clap_plugin_gui
    {
        bool (*is_api_supported) (const clap_plugin* plugin, const char* api, bool is_floating);
        bool (*get_preferred_api) (const clap_plugin* plugin, const char** api, bool* is_floating);
        bool (*create) (const clap_plugin* plugin, const char* api, bool is_floating);
        void (*destroy) (const clap_plugin* plugin);
        bool (*set_scale) (const clap_plugin* plugin, double scale);
        bool (*get_size) (const clap_plugin* plugin, uint32_t* width, uint32_t* height);
        bool (*can_resize) (const clap_plugin* plugin);
        bool (*get_resize_hints) (const clap_plugin* plugin, clap_gui_resize_hints* hints);
        // Takes the wished size through the pointers and writes back a size the editor can have,
        // which the host then passes to set_size.
        bool (*adjust_size) (const clap_plugin* plugin, uint32_t* width, uint32_t* height);
        bool (*set_size) (const clap_plugin* plugin, uint32_t width, uint32_t height);
        bool (*set_parent) (const clap_plugin* plugin, const clap_window* window);
        bool (*set_transient) (const clap_plugin* plugin, const clap_window* window);
        void (*suggest_title) (const clap_plugin* plugin, const char* title);
        bool (*show) (const clap_plugin* plugin);
        bool (*hide) (const clap_plugin* plugin);
    };

    struct clap_host_gui
    {
        void (*resize_hints_changed) (const clap_host* host);
        bool (*request_resize) (const clap_host* host, uint32_t width, uint32_t height);
        bool (*request_show) (const clap_host* host);
        bool (*request_hide) (const clap_host* host);
        void (*closed) (const clap_host* host, bool was_destroyed);
    };

    struct clap_plugin_timer_support
    {
        void (*on_timer) (const clap_plugin* plugin, clap_id timer_id);
    };

    struct clap_host_timer_support
    {
        // The host writes the new id to timer_id; keep it, as on_timer reports it and
        // unregister_timer needs it.
        bool (*register_timer) (const clap_host* host, uint32_t period_ms, clap_id* timer_id);
        bool (*unregister_timer) (const clap_host* host, clap_id timer_id);
    };

    enum : uint32_t
    {
        CLAP_POSIX_FD_READ = 1 << 0,
        CLAP_POSIX_FD_WRITE = 1 << 1,
        CLAP_POSIX_FD_ERROR = 1 << 2,
    };

    struct clap_plugin_posix_fd_support
    {
        void (*on_fd) (const clap_plugin* plugin, int fd, uint32_t flags);
    };

    struct clap_host_posix_fd_support
    {
        bool (*register_fd) (const clap_host* host, int fd, uint32_t flags);
        bool (*modify_fd) (const clap_host* host, int fd, uint32_t flags);
        bool (*unregister_fd) (const clap_host* host, int fd);
    };
} // extern "C"

static_assert (sizeof (clap_window) == 16);
static_assert (offsetof (clap_gui_resize_hints, aspect_ratio_width) == 4
               && sizeof (clap_gui_resize_hints) == 12);
// Fifteen function pointers of 8 bytes. Swapping two entries would keep this size, so the
// assertion does not guard their order.
static_assert (sizeof (clap_plugin_gui) == 120);
} // namespace nodewharf::clap
