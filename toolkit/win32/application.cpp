#include "toolkit/application.h"

#include "data/fatal.h"
#include "toolkit/backend.h"
#include "toolkit/win32/native_window.h"
#include "toolkit/window_impl.h"

#include <commctrl.h>
#include <shellapi.h>

#include <deque>
#include <mutex>

namespace sg8 {

namespace {

constexpr wchar_t kTaskWindowClass[] = L"sg8.Tasks";
constexpr UINT kRunTasks = WM_APP + 1;

/// The tasks posted to the window thread: queued here, woken by one message to a
/// hidden message-only window, so that no number of posts fills the thread's queue.
struct Tasks {
    std::mutex lock;
    std::deque<std::function<void()>> queue;
    bool wakePosted = false;
    HWND window = nullptr;
    DWORD thread = 0;
};

Tasks& tasks()
{
    static Tasks instance;
    return instance;
}


LRESULT CALLBACK taskWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != kRunTasks) return DefWindowProcW(hwnd, message, wParam, lParam);
    Tasks& state = tasks();
    {
        std::lock_guard<std::mutex> guard(state.lock);
        state.wakePosted = false;
    }
    // The tasks queued now, in order, for a few milliseconds at most. While tasks
    // are left a wake stays posted, so that a task that runs a loop of its own (a
    // message box) still lets the next ones run, and the rest run later.
    const ULONGLONG until = GetTickCount64() + 10;
    for (;;) {
        std::function<void()> task;
        {
            std::lock_guard<std::mutex> guard(state.lock);
            if (state.queue.empty()) break;
            task = std::move(state.queue.front());
            state.queue.pop_front();
            if (!state.queue.empty() && !state.wakePosted) {
                state.wakePosted = PostMessageW(hwnd, kRunTasks, 0, 0) != 0;
            }
        }
        dieOnOutOfMemory([&] { task(); });
        if (GetTickCount64() >= until) break;
    }
    return 0;
}

void startTaskWindow()
{
    Tasks& state = tasks();
    if (state.window) return;
    WNDCLASSEXW kind{};
    kind.cbSize = sizeof kind;
    kind.lpfnWndProc = taskWindowProc;
    kind.hInstance = GetModuleHandleW(nullptr);
    kind.lpszClassName = kTaskWindowClass;
    RegisterClassExW(&kind);
    state.thread = GetCurrentThreadId();
    state.window = CreateWindowExW(0, kTaskWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                   GetModuleHandleW(nullptr), nullptr);
    std::lock_guard<std::mutex> guard(state.lock);
    if (!state.queue.empty()) state.wakePosted = PostMessageW(state.window, kRunTasks, 0, 0) != 0;
}

}  // namespace

namespace win32 {

void dispatch(MSG& message)
{
    // With the focus on no control (the one that had it was turned off) the
    // system hands the keys to the active window as system keys.
    const bool key = message.message == WM_KEYDOWN || (message.message == WM_SYSKEYDOWN && !GetFocus());
    if (key && message.hwnd) {
        if (Win32Window* window = windowOf(GetAncestor(message.hwnd, GA_ROOT))) {
            const std::optional<KeyChord> chord = chordOf(message.wParam);
            if (chord && window->events().onKey(*chord, window->controlOf(message.hwnd))) return;
        }
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

std::optional<KeyChord> chordOf(WPARAM virtualKey)
{
    if (GetKeyState(VK_MENU) < 0) return std::nullopt;
    KeyChord chord;
    chord.ctrl = GetKeyState(VK_CONTROL) < 0;
    chord.shift = GetKeyState(VK_SHIFT) < 0;
    switch (virtualKey) {
    case VK_RETURN: chord.key = Key::Enter; return chord;
    case VK_ESCAPE: chord.key = Key::Escape; return chord;
    case VK_TAB: chord.key = Key::Tab; return chord;
    case VK_SPACE: chord.key = Key::Space; return chord;
    case VK_UP: chord.key = Key::Up; return chord;
    case VK_DOWN: chord.key = Key::Down; return chord;
    case VK_PRIOR: chord.key = Key::PageUp; return chord;
    case VK_NEXT: chord.key = Key::PageDown; return chord;
    case VK_HOME: chord.key = Key::Home; return chord;
    case VK_END: chord.key = Key::End; return chord;
    case VK_BACK: chord.key = Key::Backspace; return chord;
    case VK_DELETE: chord.key = Key::Delete; return chord;
    case VK_F2: chord.key = Key::F2; return chord;
    default: break;
    }
    if (virtualKey >= 'A' && virtualKey <= 'Z') {
        chord.key = Key::Letter;
        chord.letter = static_cast<char>(virtualKey);
        return chord;
    }
    return std::nullopt;
}

UINT virtualKeyOf(const KeyChord& chord)
{
    switch (chord.key) {
    case Key::Enter: return VK_RETURN;
    case Key::Escape: return VK_ESCAPE;
    case Key::Tab: return VK_TAB;
    case Key::Space: return VK_SPACE;
    case Key::Up: return VK_UP;
    case Key::Down: return VK_DOWN;
    case Key::PageUp: return VK_PRIOR;
    case Key::PageDown: return VK_NEXT;
    case Key::Home: return VK_HOME;
    case Key::End: return VK_END;
    case Key::Backspace: return VK_BACK;
    case Key::Delete: return VK_DELETE;
    case Key::F2: return VK_F2;
    case Key::Letter: return static_cast<UINT>(chord.letter);
    }
    return 0;
}

HICON applicationIcon(bool small)
{
    const int size = GetSystemMetrics(small ? SM_CXSMICON : SM_CXICON);
    auto icon = static_cast<HICON>(
        LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
    return icon ? icon : LoadIconW(nullptr, IDI_APPLICATION);
}

}  // namespace win32

struct Application::Impl {};

Application::Application(int&, char**) : impl_(std::make_unique<Impl>())
{
    // The manifest asks for per-monitor awareness; a program without it gets it here.
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    win32::registerClasses();
    startTaskWindow();
}

Application::~Application() = default;

void Application::useLanguage(Language language)
{
    // The system's own texts this thread shows (an edit box's context menu, the
    // file dialogs' parts) come in the program's language where Windows has it.
    LANGID id = MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED);
    if (language == Language::TraditionalChinese) id = MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_TRADITIONAL);
    if (language == Language::English) id = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
    SetThreadUILanguage(id);
}

std::vector<std::string> Application::arguments() const
{
    std::vector<std::string> arguments;
    int count = 0;
    LPWSTR* all = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!all) return arguments;
    for (int i = 1; i < count; ++i) arguments.push_back(win32::utf8(all[i]));
    LocalFree(all);
    return arguments;
}

int backend::runLoop()
{
    MSG message;
    int result = 0;
    for (;;) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == 0) {
            result = static_cast<int>(message.wParam);
            break;
        }
        if (got < 0) break;
        win32::dispatch(message);
    }
    return result;
}

void processEvents()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // Left for the loop that waits for it.
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        win32::dispatch(message);
    }
}

void postToWindowThread(std::function<void()> task)
{
    Tasks& state = tasks();
    std::lock_guard<std::mutex> guard(state.lock);
    state.queue.push_back(std::move(task));
    if (!state.wakePosted && state.window) state.wakePosted = PostMessageW(state.window, kRunTasks, 0, 0) != 0;
}

bool onWindowThread()
{
    const Tasks& state = tasks();
    return !state.window || GetCurrentThreadId() == state.thread;
}

}  // namespace sg8
