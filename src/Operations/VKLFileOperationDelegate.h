#pragma once

class VKLFileOperationTask;

// The owner of a task (a pane's content view, the archive sheet), told on the main thread when
// the task's items are about to run and, once, when the task has ended for any reason.
class VKLFileOperationDelegate {
public:
    virtual ~VKLFileOperationDelegate() = default;
    virtual void fileOperationTaskWillRun(VKLFileOperationTask& task) = 0;
    virtual void fileOperationTaskDidFinish(VKLFileOperationTask& task) = 0;
};
