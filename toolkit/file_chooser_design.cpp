/*
 * Builds the chooser's resizable 720 by 470 window, with the folder row at the top, the file list
 * in the middle, and the name and filter rows with their buttons at the bottom.
 */
#include "toolkit/file_chooser_design.h"

namespace sg8 {

WindowDesign fileChooserDesign(std::string_view title, bool save)
{
    // Top-right controls move with the right edge, bottom controls follow the bottom edge, and the
    // wide boxes also stretch, so only the list grows in both directions.
    constexpr unsigned kTopRight = AnchorTop | AnchorRight;
    constexpr unsigned kBottomLeft = AnchorBottom | AnchorLeft;
    constexpr unsigned kBottomRight = AnchorBottom | AnchorRight;
    constexpr unsigned kBottomWide = AnchorBottom | AnchorLeft | AnchorRight;
    // The rows line up: the list starts at 40, below the 24-pixel folder row at 8, and ends at
    // 370, just above the name row at 377; the filter row follows at 407.
    return WindowDesign{
        "FileChooser",
        title,
        720,
        470,
        {
            {ControlKind::Label, "标签_查找范围", "", 8, 8, 72, 24, "查找范围："},
            {ControlKind::SearchBox, "编辑框_文件夹", "", 80, 8, 360, 24, "", {}, {}, 0, {},
             AnchorLeft | AnchorTop | AnchorRight},
            {ControlKind::Button, "按钮_向上", "", 446, 8, 60, 24, "向上", {}, {}, 0, {}, kTopRight},
            {ControlKind::Label, "标签_位置", "", 514, 8, 40, 24, "位置：", {}, {}, 0, {}, kTopRight},
            {ControlKind::ComboBox, "列表_位置", "", 554, 8, 152, 24, "", {}, {}, 0, {}, kTopRight},
            {ControlKind::ListView, "列表_文件", "", 8, 40, 698, 330, "", {},
             {{"名称", 300}, {"修改日期", 130}, {"类型", 120}, {"大小", 100}}, 0, "此文件夹为空。",
             AnchorLeft | AnchorTop | AnchorRight | AnchorBottom},
            {ControlKind::Label, "标签_文件名", "", 8, 377, 72, 24, "文件名：", {}, {}, 0, {}, kBottomLeft},
            {ControlKind::SearchBox, "编辑框_文件名", "", 80, 377, 532, 24, "", {}, {}, 0, {}, kBottomWide},
            {ControlKind::Button, "按钮_确定", "", 626, 377, 80, 26, save ? "保存" : "打开", {}, {}, 0, {},
             kBottomRight},
            {ControlKind::Label, "标签_文件类型", "", 8, 407, 72, 24, "文件类型：", {}, {}, 0, {}, kBottomLeft},
            {ControlKind::ComboBox, "列表_文件类型", "", 80, 407, 532, 24, "", {}, {}, 0, {}, kBottomWide},
            {ControlKind::Button, "按钮_取消", "", 626, 407, 80, 26, "取消", {}, {}, 0, {}, kBottomRight},
        },
        true,
    };
}

}  // namespace sg8
