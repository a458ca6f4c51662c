#include "data/field_labels.h"

#include <array>

namespace sg8 {
namespace {

constexpr std::array<std::string_view, kFieldCount> kFieldLabels{
    "ID",       "姓",       "名",       "字号",       "列传",       "头像ID",     "立绘代码",   "模型代码",
    "模型头盔", "模型左肩", "模型右肩", "武器类型",   "性别",       "对话风格",   "语音",       "关系",
    "义理",     "出生年",   "寿命",     "体力",       "武力",       "智力",       "隐藏字段22", "战技一",
    "隐藏字段24", "战技二", "战技三",   "军师技",     "隐藏字段28", "隐藏字段29", "特技一",     "特技二",
    "管理",     "务农",     "经商",     "技工",       "辅臣特性",   "隐藏字段37", "隐藏字段38", "隐藏字段39",
};

}  // namespace

std::string_view fieldLabel(int index)
{
    return index >= 0 && index < kFieldCount ? kFieldLabels[static_cast<std::size_t>(index)] : std::string_view();
}

const FieldInfo* findFieldByLabel(std::string_view label)
{
    for (const FieldInfo& field : kFields) {
        if (kFieldLabels[static_cast<std::size_t>(field.index)] == label) return &field;
    }
    return nullptr;
}

}  // namespace sg8
