#pragma once

#include "Model/VKLFileEntry.h"

#include <memory>
#include <vector>

class VKLFileOperationConflictPresenter;
class VKLFileOperationDelegate;

// A content view's items to the trash, as one undoable task.
namespace VKLSpaceTrashing {

// An item no longer there is reported instead (nothing moves), and nothing moves when the
// shown folder `root` itself is among the items; of nested items only the outermost go.
void moveToTrash(const std::vector<VKLFileEntryPtr>& entries, const VKLFileEntryPtr& root,
                 std::weak_ptr<VKLFileOperationConflictPresenter> controller,
                 std::weak_ptr<VKLFileOperationDelegate> delegate);

} // namespace VKLSpaceTrashing
