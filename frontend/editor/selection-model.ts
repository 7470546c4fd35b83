// The selected region ids, in insertion order. Ids only: the regions are looked up in the current
// snapshot each time, so a selected id whose region has gone is simply not found.

import type { Project, Region } from '../model/types';

export class SelectionModel {
  private readonly ids = new Set<string>();
  private readonly callbacks: (() => void)[] = [];

  constructor(private readonly getProject: () => Project) {}

  onSelectionChange(callback: () => void): void {
    this.callbacks.push(callback);
  }

  /** The live set; the renderers read it every frame. */
  getSelectedRegionIds(): ReadonlySet<string> {
    return this.ids;
  }

  /** Makes `id` the only selection, or selects nothing with null. */
  selectRegion(id: string | null): void {
    this.ids.clear();
    if (id !== null) this.ids.add(id);
    this.changed();
  }

  addToSelection(id: string): void {
    this.ids.add(id);
    this.changed();
  }

  toggleSelection(id: string): void {
    if (!this.ids.delete(id)) this.ids.add(id);
    this.changed();
  }

  deleteFromSelection(id: string): void {
    this.ids.delete(id);
    this.changed();
  }

  clearSelection(): void {
    this.ids.clear();
    this.changed();
  }

  /** The selected regions in project order. */
  getSelectedRegions(): Region[] {
    return this.getProject().regions.filter((region) => this.ids.has(region.id));
  }

  /** The region of the first-selected id; null when that one is gone, whatever else is selected. */
  getSelectedRegion(): Region | null {
    const first = this.ids.values().next();
    if (first.done) return null;
    return this.getProject().regions.find((region) => region.id === first.value) ?? null;
  }

  private changed(): void {
    for (const callback of this.callbacks) callback();
  }
}
