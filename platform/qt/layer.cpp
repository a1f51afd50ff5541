// The plug-in's one export and the table it hands to the engine.
#include <type_traits>

#include "platform/gui_abi.h"
#include "platform/qt/api.h"
#include "platform/qt/layer.h"

namespace basil::qtl {
namespace {

// Every entry of the table: the implementation inside a catch-all, so that
// no exception reaches the engine (it has a C++ run-time of its own). A
// failed entry answers 0, nothing or an empty value.
template <auto Fn>
struct Entry;

// This specialisation matches any plain function pointer and deduces its return type and
// arguments. One template therefore wraps every signature in the table.
template <class R, class... A, R (*Fn)(A...)>
struct Entry<Fn> {
  // call has exactly Fn's signature, so its address fits the table's slot for Fn. noexcept is
  // added as well.
  static R call(A... args) noexcept {
    if constexpr (std::is_void_v<R>) {
      Guard([&] { Fn(args...); });
    } else {
      // The result is value-initialised before Fn runs and assigned only if Fn returns normally. A
      // throw therefore answers 0, a null pointer or a zeroed struct.
      R result{};
      Guard([&] { result = Fn(args...); });
      return result;
    }
  }
};

// For example, kEntry<Start> is the address of Entry<Start>::call, the guarded wrapper around
// Start.
template <auto Fn>
constexpr auto kEntry = &Entry<Fn>::call;

// A constant with static storage, so the pointer handed to the engine stays valid as long as the
// library is loaded.
const BasilGui kTable = {
    .version = BASIL_GUI_ABI_VERSION,
    .loop =
        {
            .start = kEntry<Start>,
            .process = kEntry<Process>,
            .wait = kEntry<Wait>,
            .wake = kEntry<Wake>,
            .offscreen = kEntry<Offscreen>,
            .watch = kEntry<Watch>,
        },
    .controls =
        {
            .create = kEntry<Create>,
            .set_parent = kEntry<SetParent>,
            .set_geometry = kEntry<SetGeometry>,
            .get_geometry = kEntry<GetGeometry>,
            .set_visible = kEntry<SetVisible>,
            .set_number = kEntry<SetNumber>,
            .set_text = kEntry<SetText>,
            .get_number = kEntry<GetNumber>,
            .get_text = kEntry<GetText>,
            .set_font = kEntry<SetFont>,
            .invoke = kEntry<Invoke>,
            .set_timer = kEntry<SetTimer>,
            .bind = kEntry<Bind>,
            .simulate = kEntry<Simulate>,
            .grab = kEntry<Grab>,
            .item_insert = kEntry<ItemInsert>,
            .item_remove = kEntry<ItemRemove>,
            .item_clear = kEntry<ItemClear>,
            .item_set_text = kEntry<ItemSetText>,
            .item_set_number = kEntry<ItemSetNumber>,
            .item_number = kEntry<ItemNumber>,
        },
    .raster =
        {
            .text_extent = kEntry<TextExtent>,
            .decode = kEntry<Decode>,
            .draw = kEntry<Draw>,
            .draw_picture = kEntry<DrawPicture>,
            .encode = kEntry<Encode>,
            .forget = kEntry<ForgetPicture>,
            .attach = kEntry<Attach>,
            .show = kEntry<Show>,
            .begin_document = kEntry<BeginDocument>,
            .new_page = kEntry<NewPage>,
            .end_document = kEntry<EndDocument>,
        },
    .dialogs =
        {
            .message = kEntry<Message>,
            .file = kEntry<FileDialog>,
            .popup = kEntry<Popup>,
            .font = kEntry<FontDialog>,
        },
    .desktop =
        {
            .screen_size = kEntry<ScreenSize>,
            .mouse_pos = kEntry<MousePos>,
            .set_app_cursor = kEntry<SetAppCursor>,
            .font_count = kEntry<FontCount>,
            .font_name = kEntry<FontName>,
            .set_title = kEntry<SetTitle>,
            .clipboard_text = kEntry<ClipboardText>,
            .set_clipboard_text = kEntry<SetClipboardText>,
            .set_clipboard_picture = kEntry<SetClipboardPicture>,
            .clipboard_picture = kEntry<ClipboardPicture>,
            .clipboard_content = kEntry<ClipboardContent>,
            .clear_clipboard = kEntry<ClearClipboard>,
            .set_app_icon = kEntry<SetAppIcon>,
            .minimize_app = kEntry<MinimizeApp>,
            .set_hints = kEntry<SetHints>,
            .app_active = kEntry<AppActive>,
        },
};

}  // namespace
}  // namespace basil::qtl

// The only symbol exported with default visibility, so the engine can look it up by name.
extern "C" __attribute__((visibility("default"))) const BasilGui* basil_gui_open(int32_t version,
                                                                                  const BasilHost* host) {
  // A version mismatch or a missing host is refused before any state is touched.
  if (version != BASIL_GUI_ABI_VERSION || !host) return nullptr;
  // If storing the host throws, the engine gets nullptr. It is never handed a table while no host
  // is recorded.
  const bool ok = basil::qtl::Guard([&] { basil::qtl::S().host = host; });
  return ok ? &basil::qtl::kTable : nullptr;
}
