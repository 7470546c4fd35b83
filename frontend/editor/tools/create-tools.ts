// The model view's three tools, in the order the tool strip shows them.

import type { Tool } from '../tool-manager';
import { PolygonTool } from './polygon-tool';
import { RectangleTool } from './rectangle-tool';
import { SelectTool } from './select-tool';
import type { ToolHost } from './tool-host';

export function createEditorTools(host: ToolHost): Tool[] {
  return [new SelectTool(host), new PolygonTool(host), new RectangleTool(host)];
}
