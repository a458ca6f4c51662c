#include "ui/main/main_window_design.h"

#include "data/catalog.h"
#include "data/general_row.h"

#include <string>

namespace sg8 {

const WindowDesign& mainWindowDesign()
{
    static const WindowDesign design = [] {
        // Pixel widths of the ten columns, left to right; the last takes what the window gains.
        constexpr std::array<int, 10> widths{50, 80, 80, 50, 50, 50, 50, 50, 50, 100};
        std::vector<ColumnDesign> columns;
        for (std::size_t i = 0; i < widths.size(); ++i) columns.push_back({tr(kGeneralColumnHeaders[i]), widths[i]});
        ControlDesign list{ControlKind::ListView, "超级列表框1", "", 8, 48, 838, 400, "", {}, columns};
        list.hint = tr(kNoFileHint);
        list.anchors = AnchorLeft | AnchorTop | AnchorRight | AnchorBottom;
        // The count sits under the list, across the window's whole width, so that a
        // window narrower than designed (a small screen at a large scale) still
        // shows it whole with what a search shows; the search box and 关于 keep to
        // the right edge of the top row.
        static const std::string noGenerals = trf("总武将数：{1}个", {"0"});
        ControlDesign count{ControlKind::Label, "标签1", "", 8, 456, 838, 24, noGenerals};
        count.anchors = AnchorLeft | AnchorRight | AnchorBottom;
        ControlDesign search{ControlKind::SearchBox, "搜索框", "", 604, 12, 152, 24};
        search.hint = tr("搜索 ID、姓名、字号");
        search.anchors = AnchorTop | AnchorRight;
        ControlDesign about{ControlKind::Button, "按钮3", "", 766, 8, 80, 32, tr("关于")};
        about.anchors = AnchorTop | AnchorRight;
        // The controls in reading order, which is also the order Tab follows.
        return WindowDesign{
            "MainWindow",
            tr(kMainWindowCaption),
            860,
            511,  // room under the list for the count
            {
                {ControlKind::Button, "按钮1", "", 8, 8, 80, 32, tr("打开")},
                {ControlKind::Button, "按钮2", "", 96, 8, 80, 32, tr("保存")},
                {ControlKind::Button, "按钮_另存为", "", 184, 8, 80, 32, tr("另存为…")},
                {ControlKind::Button, "按钮_备份", "", 272, 8, 80, 32, tr("备份…")},
                search,
                about,
                list,
                count,
            },
            true,
        };
    }();
    return design;
}

const FileDialogDesign& saveFileDialogDesign()
{
    static const FileDialogDesign design{"通用对话框1", tr("存档文件"), tr("存档文件(*.bytes)|*.bytes|所有文件|*.*"), "*.bytes"};
    return design;
}

const FileDialogDesign& saveAsDialogDesign()
{
    static const FileDialogDesign design{"另存为对话框", tr("另存为"), tr("存档文件(*.bytes)|*.bytes|所有文件|*.*"), "*.bytes"};
    return design;
}

}  // namespace sg8
