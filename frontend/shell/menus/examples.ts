// The Example Files submenu: each entry loads a bundled model, served from
// the application's own resources as "/examples/…", in place of the project.
import { loadProjectText, type LoadedProject } from '../../model/file-access';
import { confirmAction, DISCARD_PROJECT } from '../../ui/confirm';
import { setStatus } from '../../ui/status';
import { adoptProject } from './file-menu';
import type { MenuContext } from './registry';

/** "2. Window Frame" → "Window Frame". */
export const exampleLabel = (text: string): string => text.trim().replace(/^\d+\.\s*/, '');

async function readExample(file: string, format: string | undefined): Promise<LoadedProject> {
  const response = await fetch(`/${file}`);
  if (!response.ok) throw new Error('File not found');
  const text = await response.text();
  if (format === 'vandra') return loadProjectText(text);
  const { readThmxForImport } = await import('../../thmx');
  return { project: readThmxForImport(text).project, results: null, groupResults: null };
}

export async function loadExample({ editor, statusEl }: MenuContext, entry: HTMLElement): Promise<void> {
  if (editor.project.regions.length > 0 && !(await confirmAction(DISCARD_PROJECT))) return;
  let loaded: LoadedProject;
  try {
    loaded = await readExample(entry.dataset.file ?? '', entry.dataset.format);
  } catch (error) {
    console.error('Load failed:', error);
    alert(`Failed to load example: ${error instanceof Error ? error.message : String(error)}`);
    return;
  }
  adoptProject(editor, loaded.project, { results: loaded.results, groupResults: loaded.groupResults });
  const pairs = editor.overlaps.length;
  const suffix = pairs > 0 ? ` — ⚠ ${pairs} overlapping region pair(s)` : '';
  setStatus(statusEl, `Loaded "${exampleLabel(entry.textContent ?? '')}"${suffix}`);
}

export function setupExampleEntries(context: MenuContext): void {
  for (const entry of document.querySelectorAll<HTMLElement>('.example-file-btn')) {
    entry.addEventListener('click', () => void loadExample(context, entry));
  }
}
