/* The window layer's boundary: what the engine asks of a windowing toolkit
 * and what the toolkit tells the engine back.
 *
 * Two implementations fill the same table: the null layer inside the engine
 * (platform/null_gui.cpp: properties kept, nothing drawn, input simulated)
 * and the Qt 6 layer, a plug-in that the engine opens on first use
 * (platform/qt/). The engine links its C++ run-time statically and the
 * plug-in uses the shared one, so nothing but plain C crosses here: integers,
 * doubles, byte spans and structs of them. No exception crosses either way;
 * errors are status codes and texts. Bytes returned by the layer stay valid
 * until the next call into it: copy them at once.
 *
 * Text is code page 1252 bytes; colours are 0x00BBGGRR values after the
 * engine has resolved system colours; coordinates are pixels. A form's
 * geometry is its client area plus its menu bar in screen coordinates (the
 * engine keeps the non-client model itself); a child's is relative to its
 * parent's client area.
 */
#ifndef BASIL_PLATFORM_GUI_ABI_H
#define BASIL_PLATFORM_GUI_ABI_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Raised whenever the table or any struct below changes shape. */
#define BASIL_GUI_ABI_VERSION 8

typedef uint32_t BasilHandle; /* 0: no object */

typedef struct BasilBytes {
  const char* data;
  size_t size;
} BasilBytes;

/* What the layer can create. Forms, menus and timers arrive first; control
 * kinds are appended by the classes that need them. */
enum BasilKind {
  BASIL_KIND_FORM = 1,
  BASIL_KIND_MAIN_MENU = 2,  /* a form's menu bar */
  BASIL_KIND_MENU_ITEM = 3,  /* an action, with a sub-menu once it has items */
  BASIL_KIND_POPUP_MENU = 4,
  BASIL_KIND_TIMER = 5,
  BASIL_KIND_FONT_DIALOG = 6,  /* nothing shown: the handle its apply events come from */
  /* Controls: children of a form's client area or of another container. */
  BASIL_KIND_LABEL,         /* text drawn by the layer, rotatable; no window of its own */
  BASIL_KIND_BUTTON,        /* push button with an optional glyph */
  BASIL_KIND_PANEL,         /* container with bevels and a caption */
  BASIL_KIND_EDIT,          /* one-line edit with an optional input mask */
  BASIL_KIND_CHECK_BOX,     /* CHECKED is the engine's: a click only asks */
  BASIL_KIND_RADIO_BUTTON,  /* as the check box; the engine unchecks siblings */
  BASIL_KIND_SPEED_BUTTON,  /* flat tool button; DOWN is the engine's */
  BASIL_KIND_LIST_BOX,      /* items of the engine; selection kept by the layer */
  BASIL_KIND_COMBO_BOX,     /* items of the engine; edit text and selection kept by the layer */
  BASIL_KIND_GROUP_BOX,     /* container with a framed caption */
  BASIL_KIND_SCROLL_BOX,    /* container whose children scroll */
  BASIL_KIND_SPLITTER,      /* a bar the engine drags; reports the mouse only */
  BASIL_KIND_HEADER,        /* sections (items) side by side */
  BASIL_KIND_GLASS_FRAME,   /* a translucent colour over its parent */
  BASIL_KIND_TREE_VIEW,     /* nodes (items) of the engine; see the item calls */
  BASIL_KIND_RICH_EDIT,     /* multi-line formatted text; positions count a line break as one */
  BASIL_KIND_IMAGE,         /* shows the picture the engine attaches; no window of its own */
  BASIL_KIND_PAINT_BOX,     /* as the image; the engine draws its picture in BASIL_EV_PAINT */
  BASIL_KIND_LIST_VIEW,     /* items of the engine with cells (SET_CELL), columns and images */
  BASIL_KIND_STRING_GRID,   /* cells of the engine, read through BASIL_EV_CELL_TEXT; items are columns */
  BASIL_KIND_TAB_CONTROL,   /* container with a row of tabs (items); ITEM_INDEX the current tab */
  BASIL_KIND_SCROLL_BAR,    /* MIN, MAX, POSITION, PAGE_SIZE, ORIENTATION; reports SCROLL */
  BASIL_KIND_TRACK_BAR,     /* slider with ticks (items: POSITION) and a selection band */
  BASIL_KIND_STATUS_BAR,    /* panels (items: text, ITEM_WIDTH, ALIGNMENT) or the simple TEXT */
  BASIL_KIND_GAUGE,         /* PERCENT drawn as GAUGE_KIND with the shown TEXT */
  BASIL_KIND_OVAL_BUTTON,   /* an elliptic button: input only inside the ellipse */
  BASIL_KIND_OLE_CONTAINER, /* a framed area holding another program's object: colour and border only */
  BASIL_KIND_COUNT
};

/* One property enumeration for every kind. A kind ignores the properties it
 * does not have and reads them as 0 or empty. */
enum BasilProp {
  BASIL_PROP_CAPTION = 1,   /* text: caption, menu text */
  BASIL_PROP_COLOR,         /* number: background colour, -1 default */
  BASIL_PROP_ENABLED,       /* number 0/1 */
  BASIL_PROP_HINT,          /* text: the tool tip */
  BASIL_PROP_SHOW_HINT,     /* number 0/1 */
  BASIL_PROP_CURSOR,        /* number: cursor number of the class library */
  BASIL_PROP_BORDER_STYLE,  /* number: 0 none, 1 single, 2 sizeable, 3 dialog, 4 tool, 5 sizeable tool */
  BASIL_PROP_BORDER_ICONS,  /* number: bit set, 1 system menu, 2 minimize, 4 maximize, 8 help */
  BASIL_PROP_FORM_STYLE,    /* number: 0 normal, 1 MDI child, 2 MDI form, 3 stay on top */
  BASIL_PROP_WINDOW_STATE,  /* number: 0 normal, 1 minimized, 2 maximized */
  BASIL_PROP_TITLE_BAR,     /* number 0/1: the caption bar is shown */
  BASIL_PROP_AUTO_SCROLL,   /* number 0/1 */
  BASIL_PROP_MENU_VISIBLE,  /* number 0/1: menu item shown */
  BASIL_PROP_CHECKED,       /* number 0/1 */
  BASIL_PROP_RADIO_ITEM,    /* number 0/1 */
  BASIL_PROP_SHORTCUT,      /* text: modifier prefixes and a key name ("Ctrl+S", "Shift+Backspace"), "" none */
  BASIL_PROP_AUTO_POPUP,    /* number 0/1 */
  BASIL_PROP_MENU_HEIGHT,   /* read only: the height of a form's menu bar, 0 without one */
  /* Controls. BORDER_STYLE of a control: 0 none, 1 single. */
  BASIL_PROP_TEXT,          /* text: an edit's or a combo box's text (the mask's literals and blanks included) */
  BASIL_PROP_ALIGNMENT,     /* number: 0 left, 1 right, 2 centre */
  BASIL_PROP_LAYOUT,        /* number: label 0 top, 1 centre, 2 bottom; glyph 0 left, 1 right, 2 top, 3 bottom */
  BASIL_PROP_WORD_WRAP,     /* number 0/1 */
  BASIL_PROP_TRANSPARENT,   /* number 0/1: no background of its own */
  BASIL_PROP_ESCAPEMENT,    /* number: text angle in tenths of a degree */
  BASIL_PROP_TEXT_STYLE,    /* number: 0 plain, 1 raised, 2 recessed */
  BASIL_PROP_UPPER_COLOR,   /* number: 0x00BBGGRR of the raised and recessed styles */
  BASIL_PROP_LOWER_COLOR,
  BASIL_PROP_SPACING,       /* number: pixels between glyph and caption */
  BASIL_PROP_NUM_GLYPHS,    /* number: images side by side in the glyph */
  BASIL_PROP_DEFAULT,       /* number 0/1: the default button's look */
  BASIL_PROP_DOWN,          /* number 0/1: a speed button shown pressed */
  BASIL_PROP_FLAT,          /* number 0/1 */
  BASIL_PROP_BEVEL_INNER,   /* number: 0 none, 1 lowered, 2 raised */
  BASIL_PROP_BEVEL_OUTER,
  BASIL_PROP_BEVEL_WIDTH,   /* number: pixels */
  BASIL_PROP_MAX_LENGTH,    /* number: 0 no limit */
  BASIL_PROP_EDIT_MASK,     /* text: the layer's own input mask (see objects/edit_mask.h), "" none */
  BASIL_PROP_SEL_START,     /* number */
  BASIL_PROP_SEL_LENGTH,    /* number */
  BASIL_PROP_SEL_TEXT,      /* text: replaces the selection / the selected text */
  BASIL_PROP_READ_ONLY,     /* number 0/1 */
  BASIL_PROP_CHAR_CASE,     /* number: 0 as typed, 1 upper case, 2 lower case */
  BASIL_PROP_MODIFIED,      /* number 0/1: the user changed the text */
  BASIL_PROP_PASSWORD_CHAR, /* number: the code page 1252 character shown instead of the text, 0 none */
  BASIL_PROP_ITEM_INDEX,    /* number: the selected (current) item, -1 none; a tree's selected node */
  BASIL_PROP_TOP_INDEX,     /* number: the first item shown; a tree's first node shown */
  BASIL_PROP_SEL_COUNT,     /* read only: selected items */
  BASIL_PROP_COLUMNS,       /* number: 0 one column, else columns side by side */
  BASIL_PROP_MULTI_SELECT,  /* number 0/1 */
  BASIL_PROP_EXTENDED_SELECT, /* number 0/1: shift and ctrl extend a multiple selection */
  BASIL_PROP_TAB_WIDTH,     /* number: pixels between tab stops, 0 the default */
  BASIL_PROP_ITEM_HEIGHT,   /* number: pixels; as an item property: that item's own height */
  BASIL_PROP_STYLE,         /* number: list 0 standard, 1 owner-draw fixed, 2 owner-draw variable;
                               combo 0 drop-down, 1 simple, 2 drop-down list, 3, 4 owner-draw;
                               as a section property: 0 text, 1 owner-draw */
  BASIL_PROP_DROP_DOWN_COUNT, /* number: items the open list shows */
  BASIL_PROP_SHOW_GLYPHS,   /* number 0/1: file icons beside the names */
  BASIL_PROP_H_RANGE,       /* number: scroll box: the scrolled width, 0 none */
  BASIL_PROP_H_POSITION,    /* number: scroll box: how far it is scrolled */
  BASIL_PROP_H_INCREMENT,   /* number: scroll box: pixels per line */
  BASIL_PROP_H_VISIBLE,     /* number 0/1: scroll box: the bar may show */
  BASIL_PROP_V_RANGE,
  BASIL_PROP_V_POSITION,
  BASIL_PROP_V_INCREMENT,
  BASIL_PROP_V_VISIBLE,
  BASIL_PROP_HOT_TRACK,     /* number 0/1 */
  BASIL_PROP_TRANSPARENCY,  /* number 0 opaque .. 255 clear */
  BASIL_PROP_INDENT,        /* number: pixels per tree level */
  BASIL_PROP_SHOW_BUTTONS,  /* number 0/1 */
  BASIL_PROP_SHOW_LINES,    /* number 0/1 */
  BASIL_PROP_SHOW_ROOT,     /* number 0/1 */
  BASIL_PROP_HIDE_SELECTION, /* number 0/1 */
  /* Item properties (item_set_number / item_number). */
  BASIL_PROP_ITEM_SELECTED, /* number 0/1 */
  BASIL_PROP_ITEM_EXPANDED, /* number 0/1: a tree node shows its children */
  BASIL_PROP_ITEM_HAS_CHILDREN, /* number 0/1: a tree node shows its expand button */
  BASIL_PROP_ITEM_IMAGE,    /* number: image index, -1 none */
  /* Rich edits. Their ALIGNMENT is that of the selection's paragraphs. */
  BASIL_PROP_RICH_TEXT,     /* text: the whole formatted document, as platform/rich_text.h encodes it */
  BASIL_PROP_SCROLL_BARS,   /* number: 0 none, 1 horizontal, 2 vertical, 3 both */
  BASIL_PROP_HIDE_SCROLL_BARS, /* number 0/1: bars show only when the text needs them */
  BASIL_PROP_WANT_TABS,     /* number 0/1: the tab key types a tab */
  BASIL_PROP_ITEM_SELECTED_IMAGE, /* number: a tree node's image while selected, -1 none */
  BASIL_PROP_ITEM_STATE_IMAGE,    /* number: a tree node's or list item's state image, -1 none */
  BASIL_PROP_VIEW_STYLE,    /* number: list view 0 icons, 1 small icons, 2 list, 3 report (columns) */
  BASIL_PROP_CHECKBOXES,    /* number 0/1: a check box before each item */
  BASIL_PROP_GRID_LINES,    /* number 0/1: lines between the cells of the report */
  BASIL_PROP_ROW_SELECT,    /* number 0/1: a selected item shows selected across the row */
  BASIL_PROP_SHOW_COLUMN_HEADERS, /* number 0/1 */
  BASIL_PROP_COLUMN_CLICK,  /* number 0/1: column headers act as buttons */
  BASIL_PROP_ITEM_CHECKED,  /* item number 0/1 */
  BASIL_PROP_ITEM_WIDTH,    /* number: a header section's width; a grid column's width */
  /* String grids. Column items: ITEM_WIDTH its width, STYLE its button (0 pick
   * list, 1 ellipsis, 2 none), item text its pick list (lines ended by CR LF);
   * row items: ITEM_HEIGHT its height. A new default width or height resets
   * every column's or row's. */
  BASIL_PROP_COL_COUNT,     /* number */
  BASIL_PROP_ROW_COUNT,     /* number */
  BASIL_PROP_FIXED_COLS,    /* number: leading columns painted in FIXED_COLOR, not editable */
  BASIL_PROP_FIXED_ROWS,    /* number */
  BASIL_PROP_FIXED_COLOR,   /* number: 0x00BBGGRR */
  BASIL_PROP_DEFAULT_COL_WIDTH,  /* number: pixels */
  BASIL_PROP_DEFAULT_ROW_HEIGHT, /* number: pixels */
  BASIL_PROP_GRID_LINE_WIDTH,    /* number: pixels, 0 no lines */
  BASIL_PROP_GRID_OPTIONS,  /* number: bit n: grid option ordinal n of the class library */
  BASIL_PROP_CURRENT_COL,   /* number: the current cell's column */
  BASIL_PROP_CURRENT_ROW,   /* number */
  BASIL_PROP_LEFT_COL,      /* number: the first scrolling column shown */
  BASIL_PROP_TOP_ROW,       /* number: the first scrolling row shown */
  BASIL_PROP_EDITOR_MODE,   /* number 0/1: the current cell's editor is open */
  /* Ranges, bars, tabs and gauges. */
  BASIL_PROP_MIN,           /* number: the lowest position */
  BASIL_PROP_MAX,           /* number: the highest position (a scroll bar's includes its page) */
  BASIL_PROP_POSITION,      /* number: where the thumb is; as an item property: a tick's position */
  BASIL_PROP_PAGE_SIZE,     /* number: a scroll bar's page (the thumb's share of the range); a
                               track bar's step for Page Up and Down */
  BASIL_PROP_LINE_SIZE,     /* number: a track bar's step for the arrow keys */
  BASIL_PROP_ORIENTATION,   /* number: 0 horizontal, 1 vertical */
  BASIL_PROP_FREQUENCY,     /* number: a track bar's automatic ticks every so many positions */
  BASIL_PROP_SEL_END,       /* number: a track bar's selection band ends here (SEL_START starts it) */
  BASIL_PROP_TICK_MARKS,    /* number: 0 bottom or right, 1 top or left, 2 both */
  BASIL_PROP_TICK_STYLE,    /* number: 0 none, 1 automatic, 2 manual (the tick items) */
  BASIL_PROP_TAB_POSITION,  /* number: 0 top, 1 bottom, 2 left, 3 right */
  BASIL_PROP_TAB_HEIGHT,    /* number: pixels, 0 the default */
  BASIL_PROP_BUTTON_STYLE,  /* number: 0 tabs, 1 buttons, 2 flat buttons */
  BASIL_PROP_INACTIVE_COLOR, /* number: colour of the tabs not chosen, -1 default */
  BASIL_PROP_SIMPLE_PANEL,  /* number 0/1: the status bar shows TEXT instead of its panels */
  BASIL_PROP_SIZE_GRIP,     /* number 0/1 */
  BASIL_PROP_GAUGE_KIND,    /* number: 0 text, 1 horizontal bar, 2 vertical bar, 3 pie, 4 needle */
  BASIL_PROP_PERCENT,       /* number: a gauge's share done, 0-100 */
  BASIL_PROP_BACK_COLOR,    /* number: 0x00BBGGRR of the part not done */
  BASIL_PROP_FORE_COLOR,    /* number: 0x00BBGGRR of the part done */
  BASIL_PROP_SHOW_TEXT,     /* number 0/1: the gauge shows its percentage */
  BASIL_PROP_HIGHLIGHT_COLOR, /* number: 0x00BBGGRR of an oval button's lit edge */
  BASIL_PROP_SHADOW_COLOR,  /* number: 0x00BBGGRR of its shaded edge */
  BASIL_PROP_TAB_STOP,      /* item number 0/1: the grid's Tab key stops at that column */
  BASIL_PROP_TRANSPARENT_COLOR, /* number: 0x00BBGGRR the glyph shows as transparent, -1 the colour of
                                   its bottom-left pixel */
  BASIL_PROP_FLAT_SEPARATORS, /* number 0/1: a tab control's flat buttons have lines between them */
  BASIL_PROP_MULTI_LINE,    /* number 0/1: a tab control's tabs wrap into rows (see platform/tab_layout.h) */
  BASIL_PROP_SCROLL_OPPOSITE, /* number 0/1: rows of tabs before the current one go to the far side */
  BASIL_PROP_FOCUS_BUTTONS, /* number 0/1: a tab control of buttons takes the focus when pressed */
  BASIL_PROP_FOCUS_RECT,    /* number 0/1: a tree with the focus frames its selected node's text */
  BASIL_PROP_COUNT
};

/* A font as the class library describes it. */
typedef struct BasilFont {
  char name[64];    /* zero-terminated face name, code page 1252 */
  int32_t height;   /* pixels, from points at 96 per inch */
  int32_t color;    /* 0x00BBGGRR */
  uint8_t style;    /* bits: 1 bold, 2 italic, 4 underline, 8 strike-out */
  uint8_t charset;
  uint8_t pitch;    /* 0 default, 1 variable, 2 fixed */
  uint8_t reserved;
} BasilFont;

/* A picture in the engine's memory: rows of 32-bit 0x00RRGGBB pixels, top
 * row first, `stride` pixels from one row to the next. The engine owns the
 * memory; the layer draws on it in place, never frees it, may set the top
 * byte of what it draws, and forgets it when told (raster.forget). When
 * `document` is not 0 the target is that printed document's current page
 * instead, and the pixel fields are unused. */
typedef struct BasilSurface {
  uint32_t* pixels;
  int32_t width, height, stride;
  BasilHandle document;
  /* Not 0 (and document 0): draw with the painter that control `lent`
   * lends while it raises a draw-item or draw-section event; nothing is
   * drawn when it lends none. The pixel fields are unused. */
  BasilHandle lent;
} BasilSurface;

/* How a canvas draws: colours 0x00BBGGRR. */
typedef struct BasilCanvasState {
  int32_t pen_color;
  int32_t pen_width;    /* pixels, 0 counts as 1 */
  int32_t pen_style;    /* 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, 5 clear, 6 inside frame */
  int32_t pen_mode;     /* the class library's pen modes 0-15: black, white, nop, not, copy, not copy,
                           merge pen not, mask pen not, merge not pen, mask not pen, merge, not merge,
                           mask, not mask, xor, not xor */
  int32_t brush_color;
  int32_t brush_style;  /* 0 solid, 1 clear, 2 horizontal, 3 vertical, 4 forward diagonal,
                           5 backward diagonal, 6 cross, 7 diagonal cross */
  BasilFont font;       /* text; font.color is the text's colour */
} BasilCanvasState;

/* The shapes of raster.draw and the numbers each takes. Right and bottom
 * edges are exclusive: a shape on (l, t, r, b) covers l..r-1 and t..b-1, the
 * engine passes them normalised (l <= r, t <= b). No antialiasing. LINE,
 * ELLIPSE and ROUND_RECT combine with the picture by the pen mode; FILL,
 * FRAME and TEXT copy. */
enum BasilShape {
  BASIL_SHAPE_LINE = 1,    /* x1, y1, x2, y2: with the pen, both end points drawn */
  BASIL_SHAPE_FILL,        /* l, t, r, b: with the brush */
  BASIL_SHAPE_FRAME,       /* l, t, r, b: a one-pixel frame in the brush's colour */
  BASIL_SHAPE_ELLIPSE,     /* l, t, r, b: outlined with the pen, filled with the brush */
  BASIL_SHAPE_ROUND_RECT,  /* l, t, r, b, w, h: as ELLIPSE, corners of an ellipse w x h */
  BASIL_SHAPE_TEXT,        /* x, y [, l, t, r, b]: text with its top-left at x, y, on the brush's
                              colour unless the brush is clear; with a rectangle, clipped to it,
                              and an opaque background fills all of the rectangle */
  BASIL_SHAPE_COUNT
};

/* Actions of invoke(); the arguments each takes are listed. */
enum BasilAction {
  BASIL_ACT_SHOW = 1,        /* a[0]: 1 modal (application modal), 0 plain */
  BASIL_ACT_HIDE,
  BASIL_ACT_RAISE,           /* bring a form to the front and activate it */
  BASIL_ACT_REPAINT,         /* paint at once (the paint event runs before it returns) */
  BASIL_ACT_INVALIDATE,      /* paint later */
  BASIL_ACT_SET_MENU,        /* a[0]: the main menu handle shown as this form's menu bar */
  BASIL_ACT_MENU_INSERT,     /* a[0]: item handle, a[1]: position, -1 last */
  BASIL_ACT_MENU_REMOVE,     /* a[0]: item handle */
  BASIL_ACT_SET_OWNER,       /* a[0]: owner form handle, 0 none */
  BASIL_ACT_SET_ICON,        /* text: the bytes of an icon or picture file; empty: the default icon */
  BASIL_ACT_ATTACH_POPUP,    /* a[0]: popup menu handle for the context menu, 0 none */
  BASIL_ACT_MDI_TILE,        /* MDI form: tile, cascade, next, previous child */
  BASIL_ACT_MDI_CASCADE,
  BASIL_ACT_MDI_NEXT,
  BASIL_ACT_MDI_PREVIOUS,
  BASIL_ACT_SET_MASK,        /* text: rectangles as int32 quadruples (l, t, r, b), empty: none */
  BASIL_ACT_TAB_ORDER,       /* a container: a[0..]: its children's handles in tab order */
  BASIL_ACT_DRAG_MOVE,       /* a control follows the mouse until the button is released */
  BASIL_ACT_SET_GLYPH,       /* text: the bytes of a picture file; empty: no glyph */
  BASIL_ACT_ITEM_AT,         /* a[0], a[1]: x, y in the control; returns the item there, -1 none */
  BASIL_ACT_SEL_FONT,        /* a rich edit's selection (or, without one, what is typed next) takes a
                                font: a[0] size in points, a[1] colour, a[2] style bits, a[3] charset,
                                a[4] pitch; text: the face name */
  BASIL_ACT_SET_IMAGES,      /* a tree's or list view's pictures: a[0]: tree 0 node images, 1 state images,
                                2 its buttons' (plus, minus: shown instead of the boxed signs);
                                list view 0 large, 1 small, 2 state images; a[1], a[2]:
                                width, height (0: no list); a[3]: count; text: each picture's
                                0xAARRGGBB pixels (alpha 0: left out), rows top first, one after another */
  BASIL_ACT_SET_CELL,        /* a list view: a[0] item, a[1] cell (0 the caption, n sub-item n-1), a[2] the
                                item's cells from now on (cells past it go); text: the cell's text */
  BASIL_ACT_SET_COLUMN,      /* a list view: a[0] column (-1 none), a[1] its width, a[2] the columns from now
                                on (columns past it go); text: the caption */
  BASIL_ACT_CELLS_CHANGED,   /* a grid: a[0..3]: columns a[0]..a[2] of rows a[1]..a[3] changed; none: all */
  BASIL_ACT_INACTIVE_FONT,   /* a tab control's tabs not chosen show their text in a font: a[0] height in
                                pixels, a[1] colour, a[2] style bits, a[3] charset, a[4] pitch; text: the
                                face name */
  BASIL_ACT_COUNT
};

/* Events the layer reports to the engine. */
enum BasilEventKind {
  BASIL_EV_CLICK = 1,
  BASIL_EV_DBLCLICK,
  BASIL_EV_MOUSE_DOWN,   /* x, y, button, shift */
  BASIL_EV_MOUSE_UP,     /* x, y, button, shift */
  BASIL_EV_MOUSE_MOVE,   /* x, y, shift */
  BASIL_EV_KEY_DOWN,     /* key = virtual-key code, shift; answer: 1 when the engine used the key (Enter or
                            Esc pressed a button): no KEY_PRESS follows and the control does nothing with it */
  BASIL_EV_KEY_UP,
  BASIL_EV_KEY_PRESS,    /* key = code page 1252 character */
  BASIL_EV_RESIZE,       /* x, y, w, h: the new geometry (user or window manager) */
  BASIL_EV_MOVE,         /* x, y: the new position */
  BASIL_EV_SHOW,
  BASIL_EV_PAINT,
  BASIL_EV_CLOSE,        /* the user asked to close the window; the engine decides */
  BASIL_EV_TIMER,
  BASIL_EV_POPUP,        /* a popup menu is about to show */
  BASIL_EV_STATE,        /* key: the new window state (user minimized or maximized) */
  BASIL_EV_HINT,         /* text: the long hint of the control under the mouse */
  BASIL_EV_APPLY,        /* a font dialog's Apply button; its font is in the caller's BasilFont */
  /* Controls. The layer reports what the user did; the engine decides what
   * follows and sets the outcome (a check, a selection, an expansion) back,
   * except where an event names its read-back. */
  BASIL_EV_CHANGE,       /* the text of an edit or combo box changed (by the user or the engine);
                            a combo box's choice from its list */
  BASIL_EV_DRAW_ITEM,    /* key: item, x, y, w, h: its rectangle, button: 1 selected. Raised
                            while the layer's painter is live; answer: 1 when the engine drew it */
  BASIL_EV_SELECT,       /* a tree: key: the node the user selected (-1 none) */
  BASIL_EV_EXPAND,       /* a tree: key: node, button: 1 expanded, 0 collapsed by the user
                            (already shown so; the engine sets it back if it vetoes) */
  BASIL_EV_EDITING,      /* a tree: key: node whose text the user starts to edit; answer: 1 allow */
  BASIL_EV_EDITED,       /* a tree: key: node, text: the new text; read back: text (the node's text) */
  BASIL_EV_SECTION_CLICK, /* a header: key: section */
  BASIL_EV_SECTION_TRACK, /* a header: key: section, w: width, button: 0 begin, 1 move, 2 end */
  BASIL_EV_DRAW_SECTION, /* a header: key: section, x, y, w, h, button: 1 pressed; painter live */
  BASIL_EV_CONTEXT_POPUP, /* a control: the user asked for its context menu at screen x, y; the
                             engine shows the popup menu the program attached */
  BASIL_EV_ITEM_SELECT,  /* a list view: key: item, button: 1 the user selected it, 0 deselected */
  BASIL_EV_ITEM_CHECK,   /* a list view: key: item whose check box the user clicked, button: 1 checked
                            (already shown so; the engine sets it back if it disagrees) */
  BASIL_EV_COLUMN_CLICK, /* a list view: key: the column header the user clicked */
  BASIL_EV_CELL_TEXT,    /* a grid asks: x: column, y: row; read back: text (the cell's) */
  BASIL_EV_SELECT_CELL,  /* a grid: x: column, y: row the user moves to; answer: 1 allow */
  BASIL_EV_SET_EDIT_TEXT, /* a grid: x: column, y: row, text: what the user's editor holds */
  BASIL_EV_ELLIPSIS,     /* a grid: the ellipsis button of the current cell was pressed */
  BASIL_EV_PICK_LIST,    /* a grid: the current cell's pick list opens; text: its items (CR LF
                            after each); read back: text, the items it shows */
  BASIL_EV_DRAW_CELL,    /* a grid, after it drew a cell: key: column, shift: row, x, y, w, h:
                            its rectangle, button: 1 selected, text: the cell's pixels as drawn
                            (w x h 0x00RRGGBB, top row first; empty: not known); answer 1: read
                            back text, the pixels to show instead */
  BASIL_EV_SCROLL,       /* a scroll bar: key: scroll code (0 line up, 1 line down, 2 page up,
                            3 page down, 4 thumb position, 5 thumb track, 6 top, 7 bottom,
                            8 end scroll), x: the thumb's position for codes 4 and 5; answer:
                            the position the engine took, which the bar shows */
  BASIL_EV_TAB_CHANGE,   /* a tab control: key: the tab the user chose (already shown) */
  BASIL_EV_POSITION,     /* a track bar: key: the position the user moved it to (already shown) */
  BASIL_EV_GRID_SIZED,   /* a grid: the user sized a line of cells: button: 0 a column, 1 a row;
                            key: its index, w: its new width or height (without the grid line) */
  BASIL_EV_GRID_MOVED,   /* a grid: the user moved a line of cells: button: 0 a column, 1 a row;
                            x: from, y: to (the engine moves it and shows the grid again) */
  BASIL_EV_COUNT
};

/* Shift bits of events and simulated input. */
#define BASIL_SHIFT 1
#define BASIL_ALT 2
#define BASIL_CTRL 4
/* Mouse events add the buttons held after the event, and a double click's
 * press adds BASIL_DOUBLE (the class library's shift state has the same
 * bits). */
#define BASIL_LEFT 8
#define BASIL_RIGHT 16
#define BASIL_MIDDLE 32
#define BASIL_DOUBLE 64

typedef struct BasilEvent {
  int32_t x, y, w, h;
  int32_t button;  /* 0 left, 1 right, 2 middle */
  int32_t shift;   /* BASIL_SHIFT | BASIL_ALT | BASIL_CTRL */
  int32_t key;
  BasilBytes text;
  /* What the engine answers, where the event says (0 unless it does).
   * Text the engine answers in `text` lives until its next answer. */
  int32_t answer;
} BasilEvent;

/* Synthetic input for tests and demos: delivered through the toolkit's own
 * event path, as a user's would be. */
enum BasilInputKind {
  BASIL_IN_CLICK = 1,  /* press and release of button at x, y */
  BASIL_IN_DBLCLICK,
  BASIL_IN_PRESS,
  BASIL_IN_RELEASE,
  BASIL_IN_MOVE,
  BASIL_IN_KEY,        /* key: virtual-key code pressed and released; text: its character */
  BASIL_IN_TRIGGER,    /* a menu item chosen */
  BASIL_IN_CLOSE,      /* the window's close button */
  BASIL_IN_RESIZE,     /* the user resizes the window to w x h (x, y) */
  BASIL_IN_DEACTIVATE, /* the user switches to another application (no target) */
  BASIL_IN_ACTIVATE    /* the user switches back to this one (no target) */
};

typedef struct BasilInput {
  int32_t kind;
  int32_t x, y;
  int32_t button;
  int32_t shift;
  int32_t key;
  BasilBytes text;
} BasilInput;

/* A message box or message dialog. */
typedef struct BasilButton {
  BasilBytes label;  /* "&Yes": the ampersand marks the access key */
  int32_t result;    /* 0: does not close the box (Help) */
} BasilButton;

typedef struct BasilMessage {
  BasilBytes caption;
  BasilBytes text;
  int32_t icon;      /* 0 none, 1 warning, 2 error, 3 information, 4 question */
  const BasilButton* buttons;
  int32_t count;
  int32_t default_button;  /* index */
  int32_t cancel_result;   /* what Esc answers, 0: Esc does nothing */
} BasilMessage;

typedef struct BasilFileDialog {
  int32_t save;              /* 0 open, 1 save */
  BasilBytes title;
  BasilBytes filter;         /* "Text|*.txt|All|*.*" */
  int32_t filter_index;      /* 1-based */
  BasilBytes initial_dir;    /* a host path */
  BasilBytes file_name;      /* a host path */
} BasilFileDialog;

/* A font dialog's settings. The font itself is the caller's BasilFont. */
typedef struct BasilFontDialog {
  int32_t options;   /* bit n: option ordinal n of the class library (15: an Apply button) */
  int32_t min_size;  /* points; 0: no limit */
  int32_t max_size;
} BasilFontDialog;

/* What the engine gives the layer when it opens it. */
typedef struct BasilHost {
  /* An event for an object. Returns 0 normally; 1 when the engine wants the
   * layer to stop pumping at once (an error is waiting in the engine): the
   * layer ends the innermost modal loop it runs and returns from the pumping
   * call. The engine may read back fields of *event (close action, ...). */
  int (*raise)(BasilHandle handle, int kind, BasilEvent* event);
} BasilHost;

typedef struct BasilGui {
  int32_t version;

  /* 1. The event loop. */
  struct {
    /* Starts the toolkit; 0 on success. */
    int (*start)(void);
    /* Handles every pending event, then returns. */
    void (*process)(void);
    /* Handles events, waiting up to timeout_ms (-1: no limit) for the first
     * one; returns early when wake() is called. Returns 1 when an event was
     * handled or wake() was called, 0 when the time ran out. */
    int (*wait)(int32_t timeout_ms);
    /* Ends a wait() from inside the engine (a message was posted). */
    void (*wake)(void);
    /* 1 when windows are not shown on a display. */
    int (*offscreen)(void);
    /* Makes the next wait() end when the descriptor becomes readable
     * (events bit 1) or writable (bit 2); once it has ended a wait the
     * watch is over until it is asked again. 0 stops watching. Returns 0
     * when the layer cannot watch (the engine then polls). */
    int (*watch)(int fd, int events);
  } loop;

  /* 2. Objects: windows, menus, timers. */
  struct {
    BasilHandle (*create)(int32_t kind, BasilBytes debug_name);
    void (*set_parent)(BasilHandle child, BasilHandle parent);
    void (*set_geometry)(BasilHandle h, int32_t x, int32_t y, int32_t w, int32_t h2);
    /* The geometry as the toolkit has it now (a window manager may have
     * placed or sized a form otherwise than asked). */
    void (*get_geometry)(BasilHandle h, int32_t* x, int32_t* y, int32_t* w, int32_t* h2);
    void (*set_visible)(BasilHandle h, int32_t visible);
    void (*set_number)(BasilHandle h, int32_t prop, double value);
    void (*set_text)(BasilHandle h, int32_t prop, BasilBytes value);
    double (*get_number)(BasilHandle h, int32_t prop);
    BasilBytes (*get_text)(BasilHandle h, int32_t prop);
    void (*set_font)(BasilHandle h, const BasilFont* font);
    /* Returns 0, or a result the action defines. */
    int32_t (*invoke)(BasilHandle h, int32_t action, const int32_t* args, int32_t count,
                      BasilBytes text);
    /* Timers: interval in milliseconds; a stopped timer never fires. */
    void (*set_timer)(BasilHandle h, int32_t interval, int32_t enabled);
    /* Turns delivery of an event kind on or off (mouse tracking, ...). */
    void (*bind)(BasilHandle h, int32_t event, int32_t on);
    void (*simulate)(BasilHandle h, const BasilInput* input);
    /* Saves what the object shows as a PNG file; 0 on success. */
    int (*grab)(BasilHandle h, BasilBytes path);

    /* Item collections: list and combo box items, header sections, tree
     * nodes. The engine keeps the items and tells the layer every change,
     * so the layer only shows them. Lists and headers: `index` is the
     * position, `parent` -1. Trees: `parent` is the absolute index of the
     * parent node (its position when all nodes are counted in display
     * order), -1 for the top level, and `index` the position among the
     * parent's children, -1 last; the other calls take absolute indexes. */
    void (*item_insert)(BasilHandle h, int32_t index, int32_t parent, BasilBytes text);
    void (*item_remove)(BasilHandle h, int32_t index);  /* a node with its children */
    void (*item_clear)(BasilHandle h);
    void (*item_set_text)(BasilHandle h, int32_t index, BasilBytes text);
    void (*item_set_number)(BasilHandle h, int32_t index, int32_t prop, double value);
    double (*item_number)(BasilHandle h, int32_t index, int32_t prop);
  } controls;

  /* 3. Raster: text, pictures, canvases and printed documents. */
  struct {
    /* Width and height in pixels of text in a font. */
    void (*text_extent)(const BasilFont* font, BasilBytes text, int32_t* w, int32_t* h);
    /* Decodes a picture file's bytes (BMP, PNG, JPEG, ICO ...) into rows of
     * 0x00RRGGBB pixels, top row first; 0 on success. */
    int32_t (*decode)(BasilBytes data, int32_t* w, int32_t* h, const uint32_t** pixels);
    /* Draws one shape (BasilShape) with the canvas state. */
    void (*draw)(const BasilSurface* target, const BasilCanvasState* state, int32_t shape,
                 const int32_t* numbers, int32_t count, BasilBytes text);
    /* Draws the picture `source` (never a document), its rectangle
     * rects[0..3] (l, t, r, b) scaled into rects[4..7] of the target. */
    void (*draw_picture)(const BasilSurface* target, const BasilSurface* source, const int32_t* rects);
    /* Encodes a picture as a file of `format` ("png", "jpg", "bmp" ...): 0 on
     * success, the bytes in *out. */
    int32_t (*encode)(const BasilSurface* picture, BasilBytes format, BasilBytes* out);
    /* The engine is about to free or move the memory at `pixels`: the layer
     * stops drawing on it and showing it. */
    void (*forget)(const uint32_t* pixels);
    /* Object `h` shows `picture` as its contents from now on (NULL: its own
     * background again). Its paint fills nothing itself: a paint it needs
     * (shown, resized, invalidated) raises BASIL_EV_PAINT first, and the
     * handler fills and draws the picture. */
    void (*attach)(BasilHandle h, const BasilSurface* picture);
    /* The attached picture changed in (l, t, r, b): show it. */
    void (*show)(BasilHandle h, int32_t l, int32_t t, int32_t r, int32_t b);
    /* Printed documents: pages of width x height pixels at `dpi`. Returns
     * the document, 0 when none can be made. */
    BasilHandle (*begin_document)(int32_t width, int32_t height, int32_t dpi, BasilBytes title);
    void (*new_page)(BasilHandle document);
    /* Ends the document, written as a PDF file at host path `path`; an empty
     * path drops it. 0 on success. */
    int32_t (*end_document)(BasilHandle document, BasilBytes path);
  } raster;

  /* 4. Modal dialogs. Each returns when answered. */
  struct {
    int32_t (*message)(const BasilMessage* message);
    /* 1 confirmed (the chosen path is then in *chosen), 0 cancelled. */
    int32_t (*file)(const BasilFileDialog* dialog, BasilBytes* chosen, int32_t* filter_index);
    /* Shows a popup menu at screen x, y; the chosen item's click event is
     * raised before it returns. */
    void (*popup)(BasilHandle menu, int32_t x, int32_t y);
    /* Shows a font dialog starting from *font; 1 confirmed (the choice is
     * then in *font, its colour kept), 0 cancelled. Each press of Apply
     * writes the choice into *font and raises BASIL_EV_APPLY on `dialog`
     * (a BASIL_KIND_FONT_DIALOG handle) while the dialog stays open. */
    int32_t (*font)(BasilHandle dialog, const BasilFontDialog* settings, BasilFont* font);
  } dialogs;

  /* 5. Window messages: the engine keeps its own queue and handles; the
   * layer only wakes its loop (loop.wake) when one is posted. */

  /* 6. The desktop. */
  struct {
    void (*screen_size)(int32_t* w, int32_t* h);
    void (*mouse_pos)(int32_t* x, int32_t* y);
    /* The cursor of the whole application, 0 default. */
    void (*set_app_cursor)(int32_t cursor);
    int32_t (*font_count)(void);
    BasilBytes (*font_name)(int32_t index);
    /* The application's title (the task bar text). */
    void (*set_title)(BasilBytes title);
    /* The clipboard: text (code page 1252) and pictures (rows of
     * 0x00RRGGBB, top row first); putting either replaces what it held. */
    BasilBytes (*clipboard_text)(void);
    void (*set_clipboard_text)(BasilBytes text);
    void (*set_clipboard_picture)(int32_t w, int32_t h, const uint32_t* pixels);
    /* 0 when the clipboard holds a picture (its pixels stay valid until the
     * next call), else 1. */
    int32_t (*clipboard_picture)(int32_t* w, int32_t* h, const uint32_t** pixels);
    /* What it holds: bit 1 text, bit 2 a picture. */
    int32_t (*clipboard_content)(void);
    void (*clear_clipboard)(void);
    /* The application's icon: the bytes of an icon or picture file; empty:
     * the default. */
    void (*set_app_icon)(BasilBytes icon);
    /* Minimizes every window of the application. */
    void (*minimize_app)(void);
    /* Hints of the whole application: the colour behind them (0x00BBGGRR),
     * the pauses in milliseconds before one shows, before the next one
     * shows, and before one hides; `show` 0 shows none at all. */
    void (*set_hints)(int32_t color, int32_t pause, int32_t short_pause, int32_t hide_pause, int32_t show);
    /* 1 while this application is the one the user works in (one of its
     * windows is the active window of the desktop, or it shows none at
     * all), 0 while the user works in another one. */
    int32_t (*app_active)(void);
  } desktop;
} BasilGui;

/* The plug-in's one export. Returns NULL when the version differs. */
typedef const BasilGui* (*BasilGuiOpenFn)(int32_t version, const BasilHost* host);
#define BASIL_GUI_OPEN_SYMBOL "basil_gui_open"

#ifdef __cplusplus
}
#endif

#endif
