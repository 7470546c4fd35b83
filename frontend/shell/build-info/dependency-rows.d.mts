export interface DependencyRow {
  name: string;
  version: string;
  license: string;
  description: string;
}

export function cgalVersion(header: string): string;

export function collectDependencies(root: string): DependencyRow[];
