#include "ui/main/changed_file_question.h"

#include "data/catalog.h"
#include "data/file_io.h"
#include "toolkit/message_box.h"

#include <string>

namespace sg8 {

bool confirmReplacingChangedFile(const std::filesystem::path& path, std::string_view action)
{
    const std::string text =
        trf("存档文件 {1} 在打开之后被其他程序修改过（游戏可能正在运行）。", {pathToUtf8(path.filename())}) + "\r\n" +
        std::string(tr("继续将覆盖这些修改；被修改后的文件会先存入备份历史，可以从“备份…”中找回。")) + "\r\n" +
        std::string(action);
    // Enter keeps the other program's changes: overwriting them takes a deliberate 是.
    return messageBox(text, MessageStyle::YesNo, trc("对话框标题", "文件已被修改"), MessageIcon::Warning, MessageResult::No) ==
           MessageResult::Yes;
}

}  // namespace sg8
