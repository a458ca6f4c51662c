/*
 * Describes the backup history window once: a caption label, a four-column list of versions and
 * four buttons, all placed directly in the window (empty parent) at fixed design pixels and with
 * no anchors.
 */
#include "ui/backups/backups_design.h"

#include "data/catalog.h"

namespace sg8 {

const WindowDesign& backupsWindowDesign()
{
    // Built on the first call only, and every later call returns the same object.
    static const WindowDesign design{
        "BackupsWindow",
        tr("备份历史"),
        472,
        360,
        {
            {ControlKind::Label, "标签_存档", "", 8, 8, 452, 24, ""},
            {ControlKind::ListView, "列表_版本", "", 8, 36, 452, 240, "", {},
             {{tr("这个版本的存档时间"), 140}, {tr("被替换、存入备份的时间"), 140}, {trc("列标题", "武将数"), 64}, {tr("大小"), 100}}, 0,
             tr("还没有备份版本。每次保存替换存档文件之前，原文件都会先存入这里。")},
            {ControlKind::Button, "按钮_恢复", "", 8, 288, 80, 32, tr("恢复")},
            {ControlKind::Button, "按钮_打开文件夹", "", 96, 288, 100, 32, tr("打开文件夹")},
            {ControlKind::Button, "按钮_比较", "", 204, 288, 80, 32, tr("比较")},
            {ControlKind::Button, "按钮_关闭", "", 380, 288, 80, 32, tr("关闭")},
        },
    };
    return design;
}

}  // namespace sg8
