// Opening, picking and saving files on the desktop (host dialogs and file
// commands) or in a browser (a file input and downloads, which the page
// installs: this layer has no DOM). Every operation picks its branch when it
// is called.
import { invokeHost, isDesktopApp } from './host-bridge';
import { readProjectFile } from './project-file-reader';
import { formatProjectFile, writeProjectFile } from './project-file-writer';
import { readGroupResults, readResults } from './results-file';
import type { GroupResults, Project, Results } from './types';

export interface FileFilter {
  name: string;
  extensions: string[];
}

export interface LoadedProject {
  project: Project;
  results: Results | null;
  groupResults: GroupResults | null;
}

export interface PickedFile {
  /** The chosen file's name without its folders. */
  file: string;
  text: string;
}

/** What a picker shows: the desktop dialog's title and filters, the browser input's `accept`. */
export interface PickRequest {
  title: string;
  filters: FileFilter[];
  accept: string;
}

/** The browser's side of file access, installed by the page at start-up. */
export interface BrowserFiles {
  /** Resolves with the first chosen file; rejects with "No file selected" when none was chosen. */
  pickFile(accept: string): Promise<PickedFile>;
  download(name: string, content: Blob): void;
}

export const NO_FILE_SELECTED = 'No file selected';

const PROJECT_FILTERS: FileFilter[] = [{ name: 'Vandra JSON', extensions: ['vandra.json', 'json'] }];
export const PROJECT_FILE_NAME = 'model.vandra.json';

let browserFiles: BrowserFiles | null = null;

export function installBrowserFiles(files: BrowserFiles): void {
  browserFiles = files;
}

function browser(): BrowserFiles {
  if (!browserFiles) throw new Error('File access is not available on this page');
  return browserFiles;
}

/** A browser download of an export under its default name. */
export const downloadFile = (name: string, content: Blob): void => browser().download(name, content);

/** The part of a path after its last slash or backslash. */
export const baseName = (path: string): string => path.slice(Math.max(path.lastIndexOf('/'), path.lastIndexOf('\\')) + 1);

/** The host answers file contents as bytes; a text answer is taken as it is. */
export function decodeHostText(answer: unknown): string {
  if (typeof answer === 'string') return answer;
  if (answer instanceof ArrayBuffer) return new TextDecoder().decode(answer);
  if (ArrayBuffer.isView(answer)) return new TextDecoder().decode(answer);
  if (Array.isArray(answer)) return new TextDecoder().decode(Uint8Array.from(answer as number[]));
  throw new Error('The host answered a file read with no bytes');
}

async function desktopPick(request: PickRequest): Promise<PickedFile> {
  const path = await invokeHost<string | null>('plugin:dialog|open', {
    options: { title: request.title, multiple: false, filters: request.filters },
  });
  if (typeof path !== 'string' || path === '') throw new Error(NO_FILE_SELECTED);
  const bytes = await invokeHost<unknown>('plugin:fs|read_text_file', { path, options: {} });
  return { file: baseName(path), text: decodeHostText(bytes) };
}

/** Lets the user choose one file and gives its name and text. */
export function pickTextFile(request: PickRequest): Promise<PickedFile> {
  return isDesktopApp() ? desktopPick(request) : browser().pickFile(request.accept);
}

/** The THERM XML import's picker; its reader turns the text into a project. */
export const THMX_PICK: PickRequest = {
  title: 'Import THERM File',
  filters: [{ name: 'THERM XML', extensions: ['thmx', 'xml'] }],
  accept: '.thmx,.xml',
};

/** The DXF import's picker. */
export const DXF_PICK: PickRequest = {
  title: 'Import DXF File',
  filters: [{ name: 'AutoCAD DXF', extensions: ['dxf'] }],
  accept: '.dxf',
};

/** The group import's picker: any of the three formats. */
export const GROUP_PICK: PickRequest = {
  title: 'Import as Group',
  filters: [
    { name: 'All Supported', extensions: ['vandra.json', 'json', 'thmx', 'xml', 'dxf'] },
    { name: 'Vandra JSON', extensions: ['vandra.json', 'json'] },
    { name: 'THERM XML', extensions: ['thmx', 'xml'] },
    { name: 'AutoCAD DXF', extensions: ['dxf'] },
  ],
  accept: '.json,.vandra.json,.thmx,.xml,.dxf',
};

/** The three readers over one project file's parsed JSON. */
export function loadProjectText(text: string): LoadedProject {
  const parsed = JSON.parse(text) as unknown;
  return { project: readProjectFile(parsed), results: readResults(parsed), groupResults: readGroupResults(parsed) };
}

export async function openProject(): Promise<LoadedProject> {
  const picked = await pickTextFile({
    title: 'Open Vandra Project',
    filters: PROJECT_FILTERS,
    accept: '.json,.vandra.json',
  });
  return loadProjectText(picked.text);
}

/**
 * Saves the project file; answers whether a file was written. A cancelled
 * save dialog is no failure: nothing is written and the answer is false.
 */
export async function saveProject(
  project: Project,
  results?: Results | null,
  groupResults?: GroupResults | null,
): Promise<boolean> {
  const text = formatProjectFile(writeProjectFile(project, results, groupResults));
  if (!isDesktopApp()) {
    browser().download(PROJECT_FILE_NAME, new Blob([text], { type: 'application/json' }));
    return true;
  }
  const path = await invokeHost<string | null>('plugin:dialog|save', {
    options: { title: 'Save Vandra Project', defaultPath: PROJECT_FILE_NAME, filters: PROJECT_FILTERS },
  });
  if (typeof path !== 'string' || path === '') return false;
  await writeHostTextFile(path, text);
  return true;
}

/** Writes text to a path the user chose in a host dialog; the file is created or replaced. */
export async function writeHostTextFile(path: string, text: string): Promise<void> {
  await invokeHost('plugin:fs|write_text_file', new TextEncoder().encode(text), {
    headers: { path: encodeURIComponent(path), options: JSON.stringify({}) },
  });
}
