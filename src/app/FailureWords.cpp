/*
 * Turns failure records and system error codes into the window's Chinese sentences. FailureWords
 * picks a sentence pattern by the record's kind. It fills that pattern with the verb from
 * ActionWords, the paths wrapped by Quoted, the reason from ErrorWords and, for refusals, the
 * reason from RefusalWords. ErrorWords maps errno values on POSIX builds and Win32 codes on
 * Windows builds, and any code without a case falls back to a sentence carrying the number.
 * UnexpectedWords wraps text that comes from no record.
 */
#include "app/FailureWords.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#endif

#include "platform/Fs.h"

namespace zelvo {
namespace {

// Paths are quoted as the window's other texts quote them.
std::string Quoted(const std::string& path) {
  // Wraps the path in curly double quotes without checking it, so an empty path still yields the
  // pair of quotes.
  return "“" + path + "”";
}

// Gives the verb placed before the path; the return after the switch covers a value outside the
// listed enumerators with a fallback verb.
const char* ActionWords(FailureAction action) {
  switch (action) {
    case FailureAction::Reading:
      return "读取";
    case FailureAction::Opening:
      return "打开";
    case FailureAction::ReturningTo:
      return "返回";
    case FailureAction::Making:
      return "创建";
    case FailureAction::Deleting:
      return "删除";
    case FailureAction::Emptying:
      return "清空";
    case FailureAction::Copying:
      return "复制";
    case FailureAction::Trashing:
      return "移到回收站";
  }
  return "处理";
}

// The four named kinds have fixed reasons; None and Other fall through to the protected-location
// wording, which carries refusalText in full-width parentheses only when that text is non-empty.
std::string RefusalWords(const Failure& f) {
  switch (f.refusal) {
    case RefusalKind::TargetInside:
      return "目标文件夹就是它本身或位于它里面";
    case RefusalKind::DotName:
      return "名称是“.”或“..”，不指向一个确定的项目";
    case RefusalKind::FileSystemRoot:
      return "这是文件系统的根目录或另一个文件系统的挂载点";
    case RefusalKind::Home:
      return "这是用户的主文件夹或它的上级文件夹";
    case RefusalKind::None:
    case RefusalKind::Other:
      break;
  }
  return f.refusalText.empty() ? "该位置受保护" : "该位置受保护（" + f.refusalText + "）";
}

}  // namespace

// Only one platform's cases are compiled, so the same int reads differently per build: Win32 codes
// on Windows, errno values elsewhere. EDQUOT shares the disk-full words only where the platform
// defines it.
std::string ErrorWords(int code) {
  switch (code) {
#ifdef _WIN32
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return "磁盘空间不足";
    case ERROR_ACCESS_DENIED:
    case ERROR_PRIVILEGE_NOT_HELD:
      return "没有权限";
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE:
      return "文件正被其他程序使用";
    case ERROR_WRITE_PROTECT:
      return "磁盘有写保护，是只读的";
    case ERROR_FILE_NOT_FOUND:
      return "找不到该文件";
    case ERROR_PATH_NOT_FOUND:
      return "找不到路径中的文件夹";
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return "已存在同名的项目";
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_BUFFER_OVERFLOW:
      return "文件名或路径太长";
    case ERROR_INVALID_NAME:
      return "名称无效";
    case ERROR_CRC:
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
    case ERROR_IO_DEVICE:
    case ERROR_GEN_FAILURE:
      return "读写设备时出错（I/O 错误）";
    case ERROR_DIRECTORY:
      return "不是文件夹";
    case ERROR_DIR_NOT_EMPTY:
      return "文件夹不是空的";
    case ERROR_NOT_SAME_DEVICE:
      return "不在同一个磁盘上";
    case ERROR_TOO_MANY_OPEN_FILES:
      return "打开的文件太多";
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return "内存不足";
    case ERROR_NOT_READY:
      return "设备未就绪";
    case ERROR_BAD_NETPATH:
    case ERROR_NETNAME_DELETED:
    case ERROR_UNEXP_NET_ERR:
      return "网络位置不可用";
    case ERROR_INVALID_FUNCTION:
      return "不能对这种项目执行此操作（不是普通文件）";
    // The program's own code sits among the Win32 cases; a duplicate case value would not compile,
    // so it stays distinct from every code listed here.
    case fs::kErrorIsLink:
      return "这是一个链接，不会跟随它";
    case ERROR_CANT_ACCESS_FILE:
      return "无法访问该文件";
#else
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
      return "磁盘空间不足";
    case EACCES:
    case EPERM:
      return "没有权限";
    case EBUSY:
    case ETXTBSY:
      return "文件正被其他程序使用";
    case EROFS:
      return "文件系统是只读的";
    case ENOENT:
      return "找不到该文件或文件夹";
    case EEXIST:
      return "已存在同名的项目";
    case ENAMETOOLONG:
      return "文件名或路径太长";
    case EIO:
      return "读写设备时出错（I/O 错误）";
    case ENOTDIR:
      return "不是文件夹";
    case EISDIR:
      return "这是一个文件夹";
    case ENOTEMPTY:
      return "文件夹不是空的";
    case ELOOP:
      return "这是一个链接，不会跟随它";
    case EXDEV:
      return "不在同一个文件系统上";
    case EMFILE:
    case ENFILE:
      return "打开的文件太多";
    case ENOMEM:
      return "内存不足";
    case EFBIG:
      return "文件太大";
    case EINVAL:
      return "不能对这种项目执行此操作（不是普通文件）";
    case ENXIO:
    case ENODEV:
      return "设备不存在";
    case ESTALE:
      return "网络文件的句柄已失效";
#endif
    default:
      break;
  }
  // A code with no case, such as N, gives 系统错误（代码 N）, so an unknown error is still reported by its
  // number.
  return "系统错误（代码 " + std::to_string(code) + "）";
}

// Action records and non-TargetInside refusals put the verb first. Copy, CopyStopped and
// TargetInside refusals name both path and folder, while OtherFileSystem names only the path.
// None, and any kind outside the enumerators, gives an empty string.
std::string FailureWords(const Failure& f) {
  switch (f.kind) {
    case FailureKind::None:
      return {};
    case FailureKind::Action:
      return std::string(ActionWords(f.action)) + Quoted(f.path) + "失败：" + ErrorWords(f.error) + "。";
    case FailureKind::Copy:
      return "把" + Quoted(f.path) + "复制到" + Quoted(f.folder) + "失败：" + ErrorWords(f.error) + "。";
    case FailureKind::CopyStopped:
      return "把" + Quoted(f.path) + "复制到" + Quoted(f.folder) + "已停止。";
    case FailureKind::Refused:
      // A TargetInside refusal is about a copy's destination, so its sentence names source and
      // folder instead of using the action verb.
      if (f.refusal == RefusalKind::TargetInside)
        return "拒绝把" + Quoted(f.path) + "复制到" + Quoted(f.folder) + "：" + RefusalWords(f) + "。";
      return std::string("拒绝") + ActionWords(f.action) + Quoted(f.path) + "：" + RefusalWords(f) + "。";
    case FailureKind::OtherFileSystem:
      return Quoted(f.path) + "位于另一个文件系统上，保持原样未动。";
  }
  return {};
}

// Joins the parts unchecked: an empty text still yields the whole pattern, ending in the colon and
// full stop.
std::string UnexpectedWords(const std::string& doing, const std::string& text) {
  return doing + "时出错：" + text + "。";
}

}  // namespace zelvo
