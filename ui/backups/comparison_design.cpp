/*
 * Describes the comparison window: a caption, a four-column list of differences and two buttons,
 * anchored so that as the client area grows the caption widens, the list stretches both ways and
 * the buttons follow the bottom edge.
 */
#include "ui/backups/comparison_design.h"

#include "data/catalog.h"

namespace sg8 {

const WindowDesign& comparisonWindowDesign()
{
    static const WindowDesign design = [] {
        ControlDesign caption{ControlKind::Label, "标签_比较", "", 8, 8, 620, 24, ""};
        caption.anchors = AnchorLeft | AnchorTop | AnchorRight;
        ControlDesign list{ControlKind::ListView, "列表_差异", "", 8, 36, 620, 320, "", {},
                           {{tr("武将"), 160}, {tr("字段"), 100}, {tr("备份版本中"), 170}, {tr("当前文件中"), 170}}};
        list.hint = tr("正在比较…");
        list.anchors = AnchorLeft | AnchorTop | AnchorRight | AnchorBottom;
        ControlDesign bringBack{ControlKind::Button, "按钮_恢复此武将", "", 8, 368, 110, 32, tr("恢复此武将")};
        bringBack.anchors = AnchorLeft | AnchorBottom;
        // Its right edge, 548 + 80 = 628, lines up with the list's, 8 + 620; anchored right and
        // bottom, it moves with that corner.
        ControlDesign close{ControlKind::Button, "按钮_关闭", "", 548, 368, 80, 32, tr("关闭")};
        close.anchors = AnchorRight | AnchorBottom;
        return WindowDesign{"ComparisonWindow", tr("与备份版本比较"), 644, 440, {caption, list, bringBack, close}, true};
    }();
    return design;
}

}  // namespace sg8
