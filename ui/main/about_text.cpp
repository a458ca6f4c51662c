/*
 * Builds the About box text: two blank lines, then credit lines each ended by CR LF, with the last
 * line having none.
 */
#include "ui/main/about_text.h"

#include "data/catalog.h"

namespace sg8 {

std::string aboutText()
{
    std::string text = "\r\n\r\n";
    for (std::string_view line : {tr("本程序由 sg8gen 项目的开发者编写。"), tr("感谢以十六进制编辑器直接修改存档的思路。"),
                                  tr("感谢自创武将存档的教程。"), tr("感谢战技代码的整理。")}) {
        text.append(line).append("\r\n");
    }
    return text.append(tr("感谢外观（模型）代码规律的整理。"));
}

}  // namespace sg8
