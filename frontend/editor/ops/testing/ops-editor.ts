// A real Editor on a fake canvas for Node tests of the operations and panel recipes, with the
// count of change notifications and the selection as a list.

import type { Project } from '../../../model/types';
import { Editor } from '../../editor';
import { fakeCanvas } from '../../testing/fake-canvas';

export interface OpsEditor {
  editor: Editor;
  notifications: () => number;
  selectedIds: () => string[];
}

export function opsEditor(project: Project): OpsEditor {
  const editor = new Editor(fakeCanvas().canvas, project, { window: null, autosave: () => {}, requestFrame: () => 0 });
  let count = 0;
  editor.onChange(() => count++);
  return {
    editor,
    notifications: () => count,
    selectedIds: () => [...editor.selection.getSelectedRegionIds()],
  };
}
